// The numeric constants of the old forms toolkit that the program's code uses by value:
// mouse pointers, scale modes, system colours, key codes, message-box flags and answers,
// unload modes, PaintPicture raster codes.
#pragma once

#include <cstdint>

#include "platform/gfx/Gfx.h"

namespace vek::forms {

// MousePointer values.
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbCrosshair = 2;
inline constexpr int vbIbeam = 3;
inline constexpr int vbSizeNS = 7;
inline constexpr int vbSizeWE = 9;
inline constexpr int vbHourglass = 11;
// Control::SetMouseIcon stores a picture but leaves the pointer number as it was, so this value
// has to be set separately.
inline constexpr int vbCustom = 99;

// ScaleMode values.
inline constexpr int vbUser = 0;
// A twip is 1/1440 inch, or 1/20 point. At 96 dots per inch a pixel is 15 twips, the figure
// Control falls back on before the application exists.
inline constexpr int vbTwips = 1;
inline constexpr int vbPoints = 2;
inline constexpr int vbPixels = 3;

// System colours: the high bit set and the index of the colour.
inline constexpr gfx::Color vbScrollBars = 0x80000000;
inline constexpr gfx::Color vbDesktop = 0x80000001;
inline constexpr gfx::Color vbActiveTitleBar = 0x80000002;
inline constexpr gfx::Color vbInactiveTitleBar = 0x80000003;
inline constexpr gfx::Color vbMenuBar = 0x80000004;
inline constexpr gfx::Color vbWindowBackground = 0x80000005;
inline constexpr gfx::Color vbWindowFrame = 0x80000006;
inline constexpr gfx::Color vbMenuText = 0x80000007;
inline constexpr gfx::Color vbWindowText = 0x80000008;
inline constexpr gfx::Color vbTitleBarText = 0x80000009;
inline constexpr gfx::Color vbHighlight = 0x8000000D;
inline constexpr gfx::Color vbHighlightText = 0x8000000E;
// These values are indexes, not RGB, and must go through gfx::ResolveColor before drawing. Read as
// a signed 32-bit number this one is -2147483633, the form in which Control::GetProperty returns
// it.
inline constexpr gfx::Color vbButtonFace = 0x8000000F;
inline constexpr gfx::Color vbButtonShadow = 0x80000010;
inline constexpr gfx::Color vbGrayText = 0x80000011;
inline constexpr gfx::Color vbButtonText = 0x80000012;
inline constexpr gfx::Color vb3DHighlight = 0x80000014;
inline constexpr gfx::Color vb3DDKShadow = 0x80000015;
inline constexpr gfx::Color vbInfoText = 0x80000017;
inline constexpr gfx::Color vbInfoBackground = 0x80000018;

// Plain colours keep the high bit clear and hold red in the lowest byte, then green, then blue.
// Yellow is therefore red plus green, 0x00FFFF.
inline constexpr gfx::Color vbBlack = 0x000000;
inline constexpr gfx::Color vbWhite = 0xFFFFFF;
inline constexpr gfx::Color vbRed = 0x0000FF;
inline constexpr gfx::Color vbGreen = 0x00FF00;
inline constexpr gfx::Color vbBlue = 0xFF0000;
inline constexpr gfx::Color vbYellow = 0x00FFFF;

// Key codes.
inline constexpr int vbKeyLButton = 1;
inline constexpr int vbKeyRButton = 2;
inline constexpr int vbKeyMButton = 4;
// Backspace, Tab, Return, Escape and Space have the same numbers as their ASCII characters.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
// As a character code 46 is the full stop, and 33 to 40 are punctuation too, so compare these keys
// with key codes and not with typed characters.
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyA = 65;
// The function keys follow in order, so F4 is vbKeyF1 + 3 = 115.
inline constexpr int vbKeyF1 = 112;

// Mouse buttons and shift state in mouse and key events.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;
// The shift state is a sum of bits: Shift with Ctrl is 3. Test one key with &, since == fails when
// another is held too.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Message-box buttons, icons and answers.
inline constexpr int vbOKOnly = 0;
// Button set, icon and default button use separate ranges and are added into one number: vbYesNo +
// vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292.
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
// 48 contains the bits of 16 and 32, so compare the whole icon part (flags & 0x70) and not single
// bits.
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Answers are a separate numbering from the button sets above: 1 is vbOK here and vbOKCancel
// there.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Why a form is being unloaded (QueryUnload's UnloadMode).
inline constexpr int vbFormControlMenu = 0;
inline constexpr int vbFormCode = 1;
inline constexpr int vbAppWindows = 2;
inline constexpr int vbAppTaskManager = 3;

// PaintPicture raster codes.
inline constexpr std::uint32_t vbSrcCopy = 0x00CC0020;
// Drawing a mask with vbSrcAnd and then the picture with vbSrcPaint gives a picture with
// transparent parts; the mask has to come first to clear the place.
inline constexpr std::uint32_t vbSrcAnd = 0x008800C6;
inline constexpr std::uint32_t vbSrcPaint = 0x00EE0086;
// Exclusive or: drawing the same picture twice restores what was there.
inline constexpr std::uint32_t vbSrcInvert = 0x00660046;
inline constexpr std::uint32_t vbNotSrcCopy = 0x00330008;
inline constexpr std::uint32_t vbDstInvert = 0x00550009;

// Alignment of Label text.
inline constexpr int vbLeftJustify = 0;
inline constexpr int vbRightJustify = 1;
inline constexpr int vbCenter = 2;

// BackStyle, FillStyle, BorderStyle.
inline constexpr int vbTransparent = 0;
inline constexpr int vbOpaque = 1;
inline constexpr int vbFSSolid = 0;
// The order is the reverse of BackStyle, where 0 is transparent, so the two sets can't be swapped.
inline constexpr int vbFSTransparent = 1;
inline constexpr int vbBSNone = 0;
inline constexpr int vbBSSolid = 1;
inline constexpr int vbBSDash = 2;
inline constexpr int vbBSDot = 3;

// Show's style argument and ZOrder's position.
enum class Modal { No, Yes };
// Control::Reinsert tests for vbSendToBack alone, so another number acts like this one.
inline constexpr int vbBringToFront = 0;
inline constexpr int vbSendToBack = 1;

}  // namespace vek::forms
