// SPDX-License-Identifier: GPL-3.0-or-later
// How the window Main looks: its controls made from the form's layout
// (mainformtable.h) and placed in twips as the form gives them, their
// accessible names and the tab order. What the window does is in
// mainwindow.cpp.

#include "look/appicon.h"
#include "look/form.h"
#include "sheet/labels.h"
#include "views/directorylist.h"
#include "views/drivelist.h"
#include "views/entrylist.h"
#include "views/filelist.h"
#include "views/formcontrols.h"
#include "views/positionbutton.h"
#include "windows/disclaimer.h"
#include "windows/mainformtable.h"
#include "windows/mainwindow.h"
#include "windows/pickermode.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quillet {

namespace {

QRect twips(const mainform::Box& box) { return quillet::twips(box.left, box.top, box.width, box.height); }

// Makes the form's plain controls of `rows` on `form`, in their order.
template <std::size_t count>
void make(Main& window, QWidget* form, const std::array<mainform::Row, count>& rows)
{
    using mainform::Kind;
    for (const mainform::Row& row : rows) {
        const QString name = row.name.toString();
        const QString caption = row.caption.isEmpty() ? QString() : row.caption.toString();
        const QRect box = twips(row.box);
        switch (row.kind) {
        case Kind::Label: window.*std::get<QLabel * Main::*>(row.control) = makeLabel(form, name, caption, box); break;
        case Kind::AutoSizeLabel:
            window.*std::get<QLabel * Main::*>(row.control) = makeAutoSizeLabel(form, name, caption, box);
            break;
        case Kind::PictureCaption:
            window.*std::get<QLabel * Main::*>(row.control) = makePictureCaption(form, name, caption, box);
            break;
        case Kind::Button:
            window.*std::get<QPushButton * Main::*>(row.control) = makeButton(form, name, caption, box);
            break;
        case Kind::TextBox:
            window.*std::get<QLineEdit * Main::*>(row.control) = makeTextBox(form, name, row.maxLength, box);
            break;
        }
    }
}

} // namespace

Main::Main(const Platform& platform, QWidget* parent)
    : QMainWindow(parent)
    , platform_(platform)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Quillet"));
    setWindowIcon(appIcon());
    setFont(formFont(7.8));
    move(px(1380), px(2100));

    // Set-up order matters: controls first, then names and tab order over
    // them, then the handlers, and the Load event last, once every control exists.
    createControls();
    setAccessibleNames();
    setTabOrder();
    connectHandlers();
    fixSingleBorder(this);
    Form_Load();
}

void Main::createControls()
{
    auto* form = named(new QWidget(this), QStringLiteral("client"));
    form->setFixedSize(px(mainform::client.width), px(mainform::client.height));
    setCentralWidget(form);

    mnuabout = named(menuBar()->addMenu(QStringLiteral("About")), QStringLiteral("mnuabout"));
    addItems(mnuabout, {{&munalp, u"munalp", u"Quillet"}});
    mnusheet = named(menuBar()->addMenu(QStringLiteral("S&heet")), QStringLiteral("mnusheet"));
    addItems(mnusheet, {{&mnupreview, u"mnupreview", u"&Preview…"},
                        {&mnualign, u"mnualign", u"Print &Alignment Page"},
                        {&mnulineup, u"mnulineup", u"Line &Up the Printer…"},
                        {&mnuchooseprinter, u"mnuchooseprinter", u"Choose P&rinter…"},
                        {&mnuseveral, u"mnuseveral", u"Print on &Several Labels…"},
                        {},
                        {&mnumarkused, u"mnumarkused", u"&Mark Label Used"},
                        {&mnumarkfree, u"mnumarkfree", u"Mark Label &Free"},
                        {&mnunewsheet, u"mnunewsheet", u"&New Sheet"}});
    mnulabels = named(menuBar()->addMenu(QStringLiteral("La&bels")), QStringLiteral("mnulabels"));
    addItems(mnulabels, {{&mnuprinted, u"mnuprinted", u"&Printed Labels…"}});

    make(*this, form, mainform::heading);
    Image1->setPixmap(diskettePicture());
    Image1->setScaledContents(true);
    txtver->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Wide enough for a whole name of 20 capitals in the form's font, so none
    // scrolls out of view; it may reach a little over the picture's margin.
    ndisk->resize(std::max(ndisk->width(), textBoxWidthFor(ndisk, QStringLiteral("ABCDEFGHIJKLMNOPQRST"))),
                  ndisk->height());
    Labdname->setBuddy(ndisk);
    for (std::size_t i = 0; i < Line.size(); ++i) {
        Line.at(i) = makeLine(form, QStringLiteral("Line%1").arg(i + 1), twips(mainform::lines.at(i)));
    }

    labelGroup_ = new QButtonGroup(this);
    labelGroup_->setExclusive(true);
    for (int i = 0; i < static_cast<int>(Optlabel.size()); ++i) {
        auto* option =
            named(new PositionButton(Label::ofButton(i)->spokenName(), form), QStringLiteral("Optlabel_%1").arg(i));
        option->setGeometry(twips(840 + 240 * (i / 3), 1800 + 240 * (i % 3), 255, 195));
        labelGroup_->addButton(option, i);
        Optlabel.at(static_cast<std::size_t>(i)) = option;
    }
    Optlabel.front()->setChecked(true);
    labelopt->setBuddy(Optlabel.front());

    make(*this, form, mainform::commands);
    cmdprint->setFont(formFont(18));
    files = named(new EntryList(form), QStringLiteral("files"));
    files->setGeometry(twips(mainform::entryList));
    labselname->setBuddy(files);

    make(*this, form, mainform::captions);
    for (int i = 0; i < static_cast<int>(txtcomm1.size()); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int top = 3240 + 360 * (i % 5);
        const QString caption = i < 9 ? QStringLiteral("File &%1").arg(i + 1) : QStringLiteral("File 1&0");
        labline.at(at) = makeAutoSizeLabel(form, QStringLiteral("labline_%1").arg(i), caption,
                                           twips(i < 5 ? 2880 : 5640, top, i < 9 ? 468 : 564, 192));
        txtcomm1.at(at) =
            makeTextBox(form, QStringLiteral("txtcomm1_%1").arg(i), 15, twips(i < 5 ? 3480 : 6240, top, 1692, 288));
        labline.at(at)->setBuddy(txtcomm1.at(at));
    }

    make(*this, form, mainform::pickerButtons);
    listfile = named(new FileList(form), QStringLiteral("listfile"));
    listfile->setGeometry(twips(mainform::fileList));
    dirdef->setBuddy(listfile);
    drive = named(new DriveList(form), QStringLiteral("drive"));
    drive->setGeometry(twips(mainform::driveList));
    drivedir = named(new DirectoryList(form), QStringLiteral("drivedir"));
    // In its place, but tall enough for six rows and at least down to the
    // bottom of the file list beside it.
    const QRect dirBox = twips(mainform::directoryList);
    drivedir->setGeometry(
        dirBox.x(), dirBox.y(), dirBox.width(),
        std::max(drivedir->heightForRows(6), px(mainform::fileList.top + mainform::fileList.height) - dirBox.y()));
    std::vector<QWidget*> comments{cmdselfile, labcomm};
    comments.insert(comments.end(), txtcomm1.begin(), txtcomm1.end());
    comments.insert(comments.end(), labline.begin(), labline.end());
    picking_ = std::make_unique<PickerMode>(
        picker_, platform_.volumes, *this, [this](const QString& text) { showmsg(text); },
        PickerMode::Controls{
            drive, drivedir, listfile, files, {listfile, drive, drivedir, cmdadd, cmdremove, dirdef, cmdok}, comments});

    // Created last, so it lies over the controls it covers.
    txtdisc = named(new QPlainTextEdit(form), QStringLiteral("txtdisc"));
    txtdisc->setGeometry(twips(mainform::disclaimerBox));
    txtdisc->setReadOnly(true);
    txtdisc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    make(*this, form, mainform::disclaimerButtons);
    std::vector<QWidget*> covered{files, cmdprint, cmdreset, cmdexit};
    covered.insert(covered.end(), Line.begin(), Line.end());
    covered.insert(covered.end(), Optlabel.begin(), Optlabel.end());
    disclaimer_ = std::make_unique<DisclaimerMode>(
        platform_.firstStart,
        DisclaimerMode::Controls{form, txtdisc, {txtdisc, cmdagre, Cmdnoagre}, covered, mnuabout, mnusheet});
}

void Main::setAccessibleNames()
{
    // A control's name is its caption, or the caption of the label that names
    // it; the position buttons are named after the label they choose.
    nameAfterCaptions(this);
    for (std::size_t i = 0; i < Optlabel.size(); ++i) {
        Optlabel.at(i)->updateAccessibleName();
        Optlabel.at(i)->setAccessibleDescription(spoken(labelopt->text()));
    }
    Image1->setAccessibleName(QStringLiteral("Quillet diskette"));
    drive->setAccessibleName(QStringLiteral("Drive"));
    drivedir->setAccessibleName(QStringLiteral("Directory"));
    txtdisc->setAccessibleName(QStringLiteral("Disclaimer"));
}

void Main::setTabOrder()
{
    // Reading order: the disk name, the sheet, the commands, the entries, the
    // comments from File 1 to File 10, then the picker, then the disclaimer.
    std::vector<QWidget*> order{ndisk};
    order.insert(order.end(), Optlabel.begin(), Optlabel.end());
    order.insert(order.end(), {cmdselfile, cmdprint, cmdreset, cmdexit, files});
    order.insert(order.end(), txtcomm1.begin(), txtcomm1.end());
    order.insert(order.end(), {cmdadd, cmdremove, cmdok, listfile, drive, drivedir, txtdisc, cmdagre, Cmdnoagre});
    chainTabOrder(order);
}

} // namespace quillet
