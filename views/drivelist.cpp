// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/drivelist.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace quillet {

namespace {

// Gives the drive list an accessibility interface of its own, which answers requests for the name
// and for the value separately. Building a DriveList installs the factory that Qt asks for
// interfaces, and the factory answers for that class alone. The interface stores nothing itself:
// each answer is read from the widget when asked.
class DriveListAccessible final : public QAccessibleWidget {
public:
    explicit DriveListAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return widget()->accessibleName();
        case QAccessible::Value: return box()->currentText();
        default: return QAccessibleWidget::text(t);
        }
    }

    // The list of volumes, so a screen reader can go through them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        // The popup's view is the one child. indexOfChild() must agree with this: 0 for that view,
        // -1 for anything else.
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            box()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* driveListAccessible(const QString& className, QObject* object)
{
    // Qt passes the meta-object's class name, namespace included, so renaming or moving the class
    // means changing this string too. Null leaves the object to other factories.
    if (className == QLatin1String("quillet::DriveList") && object != nullptr && object->isWidgetType()) {
        return new DriveListAccessible(static_cast<QComboBox*>(object));
    }
    return nullptr;
}

} // namespace

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    // A local static runs the lambda once, when the first list is built.
    static const bool installed = [] {
        QAccessible::installFactory(driveListAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace quillet
