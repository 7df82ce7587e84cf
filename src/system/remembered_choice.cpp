/*
 * Once the host gives the standing answer, Ask returns it without asking again.
 */
#include "system/remembered_choice.h"

int RememberedChoice::Ask(Host& host, ChoiceKind kind, unsigned buttons, std::wstring_view text) {
    if (remembered_) return standing_;
    const int answer = host.AskChoice(kind, buttons, text);
    remembered_ = answer == standing_;
    return answer;
}
