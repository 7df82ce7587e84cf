// One pass of the version checker: read the configuration, fetch and compare,
// show at most one message box.
#pragma once

// silent: started with an argument; then only a newer version is worth a word.
void RunTidings(bool silent);
