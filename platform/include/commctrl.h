// The common controls: their classes, messages, styles, notifications and
// custom draw, and image lists.
#pragma once
#include <windows.h>

#include <platform/comctl/common.h>
#include <platform/comctl/imagelist.h>
#include <platform/comctl/header.h>
#include <platform/comctl/listview.h>
#include <platform/comctl/treeview.h>
#include <platform/comctl/tab.h>
#include <platform/comctl/tooltips.h>
#include <platform/comctl/toolbar.h>
#include <platform/comctl/statusbar.h>
#include <platform/comctl/progress.h>
#include <platform/comctl/trackbar.h>
#include <platform/comctl/updown.h>
