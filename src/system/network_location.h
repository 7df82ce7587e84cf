// Whether a network (UNC) location can be reached before a job touches it.
#pragma once

#include <string>
#include <string_view>

class Host;

enum NetworkLocationState : int {
    NotNetwork = -1,  // not a "\\" path; nothing was tested
    Unreachable = 0,  // the share is not reachable, or the user cancelled
    ShareOnly = 1,    // the folder does not exist but its share does
    Reachable = 2,    // the folder exists
};

// A test waits for the system's own answer however long it takes (a sleeping
// server can take a while to wake; cutting it short would skip a job on a
// share that is there). The window stays alive meanwhile and Esc ends the
// wait. A caller may still pass a limit in milliseconds.
inline constexpr unsigned kNetworkTestNoTimeout = 0;

// "\\server\share" of a UNC path: the text in front of the fourth backslash of
// the path with a trailing backslash; empty when there are fewer than four.
[[nodiscard]] std::wstring ShareOfUncPath(std::wstring_view path);

// Whether a UNC path lies on the computer named `computer`: a plain prefix
// test without case ("PC" also matches "\\pc2\..."). An unknown (empty) name
// matches nothing.
[[nodiscard]] bool IsOnComputer(std::wstring_view path, std::wstring_view computer);

// Tests a UNC path. May ask whether to go on with a location on this computer
// (Cancel sets `breakFlag`), shows the wait window while testing, and tells the
// user itself when the share is not reachable. `breakFlag` is also watched
// while waiting for the network, so Esc ends the wait (result Unreachable), as
// does a `timeoutMs` other than kNetworkTestNoTimeout. A caller that passes
// `timedOut` learns that the time ran out, and tells the user itself: no box
// is shown then. With an `unattendedNote`, its prompts close themselves in an
// unattended run (taking Cancel: the location is not used) and the note of
// such a prompt names that text.
[[nodiscard]] NetworkLocationState TestNetworkLocation(std::wstring_view path, Host& host, bool& breakFlag,
                                                      unsigned timeoutMs = kNetworkTestNoTimeout,
                                                      bool* timedOut = nullptr, std::wstring_view unattendedNote = {});
