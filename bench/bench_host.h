// The person at the window, for the benchmark drivers: sees nothing, agrees
// to everything (Yes, Ignore, the offered input) and only reports errors on
// the console.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "system/host.h"

class BenchHost : public Host {
public:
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
    void SetCaption(std::wstring_view) override {}
    void SetBusyCursor(bool) override {}
    void PauseForViewer(unsigned) override {}
    void Changed(DisplayParts) override {}
    bool ProcessMessages() override { return false; }
};
