// The prompts every part of Fendra uses: three message boxes with fixed
// captions, the choice dialogs with their wider button sets, and the input
// prompt. The main window's Host calls these; the engine asks through Host.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "system/host.h"

inline constexpr wchar_t kInfoCaption[] = L"Fendra information";
inline constexpr wchar_t kErrorCaption[] = L"Fendra error";
inline constexpr wchar_t kQuestionCaption[] = L"Fendra question";
// Appended to every message box text.
inline constexpr wchar_t kPromptTrailer[] = L"   ";
// The system's always-on-top box style, added to every box.
inline constexpr UINT kTopmostBoxStyle = 0x40000;

// The text as a message box shows it: with the trailing blanks.
[[nodiscard]] std::wstring MessageBoxText(std::wstring_view text);
// The full style of a box: the caller's style plus the topmost style.
[[nodiscard]] inline UINT MessageBoxStyle(int style) { return static_cast<UINT>(style) | kTopmostBoxStyle; }

// Every prompt below takes a deadline: when it is set and nobody answers in
// time, the prompt closes itself with the deadline's answer (OK for a box
// that only tells), as if that button had been pressed.
void ShowInfo(HWND owner, std::wstring_view text, PromptDeadline deadline = {});
void ShowError(HWND owner, std::wstring_view text, PromptDeadline deadline = {});
// A plain box: the given caption, one OK button, no icon, the text as is.
void ShowPlainMessage(HWND owner, std::wstring_view caption, std::wstring_view text, PromptDeadline deadline = {});
// `style` is the system's message box style (button set + icon); returns the
// identifier of the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No).
int AskQuestion(HWND owner, std::wstring_view text, int style, PromptDeadline deadline = {});
// How many prompts of this process closed themselves at their deadline.
[[nodiscard]] int PromptsClosedAtDeadline();

// Caption of a choice dialog of this kind.
[[nodiscard]] std::wstring_view ChoiceCaption(ChoiceKind kind);
// What Esc or the close box answers for this button set: Cancel where offered,
// else No where offered, else nothing (kAnswerNone: Esc is ignored and the
// dialog has no close box).
[[nodiscard]] int ChoiceEscapeAnswer(unsigned buttons);

// A dialog of our own with the given buttons (ChoiceButton bits), centred on
// the screen; returns the PromptAnswer of the button pressed.
int ShowChoiceDialog(HWND owner, ChoiceKind kind, unsigned buttons, std::wstring_view text,
                     PromptDeadline deadline = {});

// Caption, prompt line, an edit field holding `value`, OK and Cancel.
// Returns the edited text on OK, nullopt on Cancel, Esc, close or a deadline
// (whatever its answer: an unattended run takes no half-typed value).
std::optional<std::wstring> ShowInputQuery(HWND owner, std::wstring_view caption, std::wstring_view prompt,
                                           std::wstring_view value, PromptDeadline deadline = {});
