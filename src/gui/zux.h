// The whole toolkit.
#pragma once
#include "platform/input_seam.h"
#include "gui/zux_core.h"
#include "gui/zux_draw.h"
#include "gui/zux_input.h"
#include "gui/zux_button.h"
#include "gui/zux_toolbar.h"
#include "gui/zux_log.h"
#include "gui/zux_menu.h"
#include "gui/zux_textbox.h"
#include "gui/zux_slider.h"
#include "gui/zux_listbox.h"
