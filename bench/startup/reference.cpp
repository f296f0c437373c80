// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up and memory benchmarks: a bare Qt window of
// the same size as Main, holding the same kinds and number of standard
// controls, with the same ones hidden at start, and nothing of Quillet's (no
// artwork, fonts, palette, settings, disclaimer, volume or directory
// listing). Whatever Main costs beyond this window is the cost of Quillet's
// own code and resources.
//
// What Main holds, compose mode, disclaimer agreed:
//   a menu bar with one menu of one action, a central widget of 537 x 377;
//   18 labels (one a scaled picture; one hidden), 11 line edits, 4 frames,
//   9 radio buttons in a button group, 9 push buttons (5 hidden),
//   2 list widgets (1 hidden), 1 list view over a string list model (hidden),
//   1 combo box (hidden), 1 plain text edit (hidden).

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>

namespace {

constexpr int clientWidth = 537;
constexpr int clientHeight = 377;

// Places widgets left to right in rows, so that the visible ones do not
// overlap and the window paints about as much as Main does.
class Flow {
public:
    explicit Flow(QWidget* parent)
        : parent_(parent)
    {
    }

    template <typename Widget>
    Widget* place(Widget* widget, int width, int height)
    {
        if (x_ + width > clientWidth) {
            x_ = margin;
            y_ += rowHeight_ + margin;
            rowHeight_ = 0;
        }
        widget->setGeometry(x_, y_, width, height);
        x_ += width + margin;
        rowHeight_ = std::max(rowHeight_, height);
        return widget;
    }

    QWidget* parent() const { return parent_; }

private:
    static constexpr int margin = 6;
    QWidget* parent_;
    int x_ = margin;
    int y_ = margin;
    int rowHeight_ = 0;
};

class ReferenceWindow final : public QMainWindow {
public:
    ReferenceWindow()
    {
        setWindowTitle(QStringLiteral("Reference"));
        auto* client = new QWidget(this);
        client->setFixedSize(clientWidth, clientHeight);
        setCentralWidget(client);
        menuBar()->addMenu(QStringLiteral("Menu"))->addAction(QStringLiteral("Action"));

        Flow flow(client);
        QWidget* form = flow.parent();

        auto* picture = flow.place(new QLabel(form), 137, 137);
        QPixmap pixmap(137, 137);
        pixmap.fill(Qt::gray);
        picture->setPixmap(pixmap);
        picture->setScaledContents(true);

        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 9; ++i) {
            auto* option = flow.place(new QRadioButton(form), 18, 14);
            group->addButton(option, i);
        }
        group->button(0)->setChecked(true);

        for (int i = 0; i < 4; ++i) {
            auto* line = flow.place(new QFrame(form), 60, 1);
            line->setFrameShape(QFrame::HLine);
        }

        for (int i = 0; i < 17; ++i) {
            auto* label = flow.place(new QLabel(QStringLiteral("Label %1").arg(i + 1), form), 80, 17);
            if (i == 16) {
                label->hide();
            }
        }
        for (int i = 0; i < 11; ++i) {
            flow.place(new QLineEdit(form), 110, 19);
        }
        for (int i = 0; i < 9; ++i) {
            auto* button = flow.place(new QPushButton(QStringLiteral("Button %1").arg(i + 1), form), 75, 25);
            if (i >= 4) {
                button->hide();
            }
        }

        flow.place(new QListWidget(form), 121, 100);
        flow.place(new QListWidget(form), 145, 45)->hide();
        auto* view = flow.place(new QListView(form), 153, 132);
        view->setModel(new QStringListModel(view));
        view->hide();
        flow.place(new QComboBox(form), 145, 19)->hide();
        // Over the others, as a hidden panel lies over the form.
        auto* text = new QPlainTextEdit(form);
        text->setGeometry(8, 8, 521, 329);
        text->hide();

        layout()->setSizeConstraint(QLayout::SetFixedSize);
        setFixedSize(sizeHint());
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ReferenceWindow window;
    window.show();
    return QApplication::exec();
}
