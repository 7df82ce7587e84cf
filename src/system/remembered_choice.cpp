/*
 * Asks the host until the standing answer comes, then repeats it unasked.
 */
#include "system/remembered_choice.h"

int RememberedChoice::Ask(Host& host, const Question& question) {
    if (remembered_) return standing_;
    const int answer = host.Ask(question);
    remembered_ = answer == standing_;
    return answer;
}
