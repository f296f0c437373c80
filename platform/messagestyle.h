// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace quillet {

// The bits of a message-box style number.
struct MessageStyle {
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Critical, Question, Exclamation, Information };

    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool secondIsDefault = false; // otherwise the first button is the default
    bool systemModal = false;     // modal for the whole program and kept above other windows

    static MessageStyle decode(int style);
};

// Answers of a box, as the style's callers compare them.
enum Answer : int { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

// The styles the program uses.
enum Style : int {
    StyleMessage = 48,        // OK, exclamation
    StyleConfirmPrint = 4132, // Yes/No, question, Yes default, system-modal
    StyleConfirmClear = 4388, // Yes/No, question, No default, system-modal
    StyleConfirmExit = 4404,  // Yes/No, exclamation, No default, system-modal
    StyleLauncherError = 16,  // OK, critical
};

} // namespace quillet
