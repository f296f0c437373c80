// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace quillet {

// Holds a text box to at most `limit` characters, counted as a person counts
// them: a character outside the Basic Multilingual Plane (an emoji, say) is
// one, not the two UTF-16 units it takes. What goes over is dropped from what
// was just typed or pasted (the characters before the cursor), never half a
// character, so typing into a full box has no effect and a long paste is cut
// to fit, as a box's own maximum length does.
class CharacterLimit final : public QValidator {
    Q_OBJECT
public:
    CharacterLimit(int limit, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // The UTF-16 units the box must allow so that `limit` characters always fit.
    static int unitsFor(int limit) { return 2 * limit; }

private:
    int limit_;
};

} // namespace quillet
