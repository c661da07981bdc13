// The forms layer, in place of the old forms toolkit and its window system: one event
// loop (Application) with a clock, forms and controls drawn by our own compositor on
// one screen surface given by the display layer, the old events and members (Left/Top/
// Width/Height in twips, AutoRedraw, Cls, Line, Print, PaintPicture, ZOrder, Refresh,
// SetFocus, MousePointer...), the message box, and late binding by name.
//
// Users include this header. Everything runs on one thread. Errors are VbError with
// the old numbers (5, 13, 340, 360, 380, 400, 438, 481...).
#pragma once

#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Clock.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/Variant.h"
#include "platform/forms/WindowApi.h"
