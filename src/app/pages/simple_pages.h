// The Simple back and Simple sync pages: a source and a target field with
// their pickers, the Include boxes, the preview buttons and Execute.
#pragma once

#include "app/pages/page_dialog.h"

enum class SimpleField { Source, Target };

class SimplePage : public PageDialog {
public:
    // The field picker: the folder chooser, then the field and its pane.
    void ChooseFolderFor(SimpleField field);
    // A preview button: the one-line batch of `letter` previewed.
    void PreviewSimpleJob(wchar_t letter);
    void Shown() override;
    void OnCommand(CommandId id) override;
    // The lower part of the page takes a dropped folder as the target, the
    // upper one as the source.
    void OnFolderDropped(const std::wstring& folder, POINT point) override;
    // Execute is enabled after a simple preview that was not broken off.
    void EnableExecute(bool enabled);

    // What makes the two pages differ.
    struct Layout {
        std::wstring_view caption;
        std::wstring_view sourceLabel, targetLabel;
        // The labels as shown, with their mnemonics.
        std::wstring_view sourceCaption, targetCaption, subdirsCaption;
        ControlId source, target, subdirs;
        CommandId chooseSource, chooseTarget, firstPreview, secondPreview, execute;
        // The batch mode letter of the first preview.
        wchar_t firstLetter;
    };

protected:
    SimplePage(PageHost& host, const Layout& layout) : PageDialog(host), layout_(layout) {}
    // The second preview button's command.
    virtual void PreviewSecond() = 0;
    void Build(DialogBuilder& builder) override;
    void OnInit() override;
    void Arrange(int width, int height) override;
    const Layout& layout_;
};

class SimpleBackPage final : public SimplePage {
public:
    explicit SimpleBackPage(PageHost& host);
    [[nodiscard]] Page Kind() const override { return Page::SimpleBack; }

private:
    void PreviewSecond() override { PreviewSimpleJob(L'o'); }
};

class SimpleSyncPage final : public SimplePage {
public:
    explicit SimpleSyncPage(PageHost& host);
    [[nodiscard]] Page Kind() const override { return Page::SimpleSync; }
    // The Mirror Preview button: a one-click mirror deletes surplus target
    // files, so it is offered only in the look variants (AltLook not 0); at
    // the default look a mirror is made on the Manual page.
    [[nodiscard]] bool MirrorShown() const;
    // Mirror Preview's command: nothing while the button is hidden, whatever
    // sent it (a stray message, a key).
    void PreviewMirror();
    // The button follows the look whenever the state is shown (the page
    // built, the settings read).
    void StateShown() override;

private:
    void PreviewSecond() override { PreviewMirror(); }
};
