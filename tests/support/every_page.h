// Every page of the window with the name its pictures and reports use, in the
// order of the tabs: the screenshot and page-geometry programs walk the same
// list, so a page added to the window is looked at by both.
#pragma once

#include "system/host.h"

namespace test_support {

struct NamedPage {
    Page page;
    const wchar_t* name;
};

inline constexpr NamedPage kEveryPage[] = {
    {Page::SimpleBack, L"simple-back"}, {Page::SimpleSync, L"simple-sync"}, {Page::Manual, L"manual"},
    {Page::Batch, L"batch"},            {Page::Options, L"options"},         {Page::Report, L"report"},
    {Page::Help, L"help"},              {Page::Test, L"test"}};

}  // namespace test_support
