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
    int Ask(const Question& question) override {
        switch (question.kind) {
            case PromptKind::Error:
                std::fwprintf(stderr, L"error: %ls\n", question.text.c_str());
                return kAnswerOk;
            case PromptKind::Question: return kAnswerYes;
            case PromptKind::Choice: return kAnswerIgnore;
            default: return kAnswerOk;
        }
    }
    std::optional<std::wstring> AskInput(const InputQuestion& question) override { return question.value; }
    void ShowWait(std::wstring_view) override {}
    bool CloseWait() override { return false; }
    void SetStatus(StatusPanel, std::wstring_view) override {}
    void SetProgress(int) override {}
    void SetPanelColour(PanelColour) override {}
    bool ProcessMessages() override { return false; }

private:
    std::wstring left_, right_;
};
