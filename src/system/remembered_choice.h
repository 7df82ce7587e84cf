// A question asked again and again in one run (overwrite this file? retry
// this copy? create this folder?) whose "All" or "No to all" answer stands
// for the rest of the run.
#pragma once

#include <string_view>

#include "system/host.h"

class RememberedChoice {
public:
    // `standing`: the answer that, once given, is kept (kAnswerAll or
    // kAnswerNoToAll).
    explicit RememberedChoice(int standing) : standing_(standing) {}

    // The standing answer when it was given before; otherwise the host's.
    int Ask(Host& host, const Question& question);
    // The standing answer was given: nobody is asked any more.
    [[nodiscard]] bool Remembered() const { return remembered_; }

private:
    int standing_;
    bool remembered_ = false;
};
