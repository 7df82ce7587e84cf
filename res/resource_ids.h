// Resource identifiers shared by the .rc files and the code.
#pragma once
#define IDI_APP 1
// The page tabs' pictures, one strip per size (scripts/make_tab_pictures.py).
#define IDB_TAB_PICTURES_16 101
#define IDB_TAB_PICTURES_24 102
#define IDB_TAB_PICTURES_32 103
