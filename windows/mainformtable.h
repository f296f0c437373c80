// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form's layout: the window Main's plain controls (labels, buttons, text
// boxes) with their names, captions and boxes in twips as the form gives
// them, in runs in the order they are made, each lying over the ones made
// before; and the boxes of the client area, of the lines that frame the
// sheet's buttons, of the lists and of the disclaimer. mainform.cpp makes
// them from here, with the lists and the rows of comments between the runs.

#include "windows/mainwindow.h"

#include <QStringView>
#include <array>
#include <variant>

namespace quillet::mainform {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class Kind {
    Label,
    AutoSizeLabel,  // sized to its caption, keeping its left and top
    PictureCaption, // over the diskette's picture
    Button,
    TextBox, // a centred box of at most maxLength characters; no caption
};

struct Row {
    Kind kind;
    std::variant<QLabel * Main::*, QPushButton * Main::*, QLineEdit * Main::*> control;
    QStringView name;
    QStringView caption;
    Box box;
    int maxLength = 0;
};

// The client area holds every control: the disclaimer buttons end 5535 twips
// down, the disclaimer box 7935 twips across.
inline constexpr Box client{0, 0, 8052, 5655};

// clang-format off
inline constexpr std::array heading{
    Row{Kind::Label,          &Main::Image1,   u"Image1",   u"",                   {2400, 120, 2052, 2052}},
    Row{Kind::PictureCaption, &Main::labname,  u"labname",  u"Quillet",            {2640, 360, 1572, 372}},
    Row{Kind::PictureCaption, &Main::txtver,   u"txtver",   u"V 1.0",              {3000, 840, 972, 372}},
    Row{Kind::Label,          &Main::Labdname, u"Labdname", u"&Disk name (max 20)", {360, 480, 1692, 252}},
    Row{Kind::TextBox,        &Main::ndisk,    u"ndisk",    u"",                   {120, 840, 2172, 288}, 20},
    Row{Kind::Label,          &Main::labelopt, u"labelopt", u"&Label to print on", {480, 1320, 1452, 252}},
};

// The frame around the nine buttons: a picture of the sheet (Line1 to Line4).
inline constexpr std::array<Box, 4> lines{
    Box{720, 1680, 975, 15}, Box{1680, 1680, 15, 855}, Box{720, 1680, 15, 855}, Box{720, 2520, 975, 15},
};

inline constexpr std::array commands{
    Row{Kind::Button, &Main::cmdselfile, u"cmdselfile", u"&Select Files",         {4560, 2040, 1092, 612}},
    Row{Kind::Button, &Main::cmdprint,   u"cmdprint",   u"&Print",                {5760, 2040, 1212, 612}},
    Row{Kind::Button, &Main::cmdreset,   u"cmdreset",   u"&Clear",                {7080, 2040, 852, 252}},
    Row{Kind::Button, &Main::cmdexit,    u"cmdexit",    u"E&xit",                 {7080, 2400, 852, 252}},
    Row{Kind::Label,  &Main::labselname, u"labselname", u"Selected &files names", {480, 2880, 1812, 252}},
};

inline constexpr std::array captions{
    Row{Kind::AutoSizeLabel, &Main::labcomm, u"labcomm", u"Entrer Comments here", {4800, 2880, 1836, 192}},
    Row{Kind::AutoSizeLabel, &Main::dirdef,  u"dirdef",  u"&Drive files",         {4200, 2880, 852, 192}},
};

inline constexpr std::array pickerButtons{
    Row{Kind::Button, &Main::cmdadd,    u"cmdadd",    u"&Add",    {2400, 3480, 852, 372}},
    Row{Kind::Button, &Main::cmdremove, u"cmdremove", u"&Remove", {2400, 3960, 852, 372}},
    Row{Kind::Button, &Main::cmdok,     u"cmdok",     u"&Ok",     {2400, 4440, 852, 372}},
};

inline constexpr std::array disclaimerButtons{
    Row{Kind::Button, &Main::cmdagre,   u"cmdagre",   u"I Agree",       {2040, 5160, 1335, 375}},
    Row{Kind::Button, &Main::Cmdnoagre, u"Cmdnoagre", u"I DON'T Agree", {5520, 5160, 1815, 375}},
};
// clang-format on

// The lists and the disclaimer's box, made between the runs.
inline constexpr Box entryList{480, 3240, 1815, 1980};
inline constexpr Box fileList{3360, 3240, 2295, 1980};
inline constexpr Box driveList{5760, 3480, 2172, 288};
inline constexpr Box directoryList{5760, 3960, 2172, 672};
inline constexpr Box disclaimerBox{120, 120, 7815, 4935};

} // namespace quillet::mainform
