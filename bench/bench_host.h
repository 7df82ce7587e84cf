// The person at the window, for the benchmark drivers: sees nothing, agrees
// to everything (Yes, Ignore, the offered input) and only reports errors on
// the console. The panes show the two folders of the run, if given.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "system/host.h"

class BenchHost : public NullHost {
public:
    BenchHost() = default;
    BenchHost(std::wstring left, std::wstring right) : left_(std::move(left)), right_(std::move(right)) {}

    std::wstring PaneFolder(Side side) override { return side == Side::Left ? left_ : right_; }
    void ShowInfo(std::wstring_view) override {}
    void ShowMessage(std::wstring_view) override {}
    void ShowError(std::wstring_view text) override {
        std::fwprintf(stderr, L"error: %.*ls\n", static_cast<int>(text.size()), text.data());
    }
    int AskQuestion(std::wstring_view, int) override { return kAnswerYes; }
    int AskChoice(ChoiceKind, unsigned, std::wstring_view) override { return kAnswerIgnore; }
    std::optional<std::wstring> InputQuery(std::wstring_view, std::wstring_view, std::wstring_view value) override {
        return std::wstring(value);
    }
    void ShowWait(std::wstring_view) override {}
    bool CloseWait() override { return false; }
    void SetStatus(StatusPanel, std::wstring_view) override {}
    void SetProgress(int) override {}
    void SetPanelColour(PanelColour) override {}
    void ProcessMessages() override {}

private:
    std::wstring left_, right_;
};
