// SPDX-License-Identifier: GPL-3.0-or-later
// How the window Main looks: its controls, their captions, places and sizes
// (in twips, as the form gives them), their accessible names and the tab
// order. What the window does is in mainwindow.cpp.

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

// The client area holds every control: the disclaimer buttons end 5535 twips
// down, the disclaimer box 7935 twips across.
constexpr int clientWidth = 8052;
constexpr int clientHeight = 5655;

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
    form->setFixedSize(px(clientWidth), px(clientHeight));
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

    Image1 = makeLabel(form, QStringLiteral("Image1"), QString(), twips(2400, 120, 2052, 2052));
    Image1->setPixmap(diskettePicture());
    Image1->setScaledContents(true);

    labname =
        makePictureCaption(form, QStringLiteral("labname"), QStringLiteral("Quillet"), twips(2640, 360, 1572, 372));
    txtver = makePictureCaption(form, QStringLiteral("txtver"), QStringLiteral("V 1.0"), twips(3000, 840, 972, 372));
    txtver->setFrameStyle(QFrame::Box | QFrame::Plain);

    Labdname =
        makeLabel(form, QStringLiteral("Labdname"), QStringLiteral("&Disk name (max 20)"), twips(360, 480, 1692, 252));
    ndisk = makeTextBox(form, QStringLiteral("ndisk"), 20, twips(120, 840, 2172, 288));
    // Wide enough for a whole name of 20 capitals in the form's font, so none
    // scrolls out of view; it may reach a little over the picture's margin.
    ndisk->resize(std::max(ndisk->width(), textBoxWidthFor(ndisk, QStringLiteral("ABCDEFGHIJKLMNOPQRST"))),
                  ndisk->height());
    Labdname->setBuddy(ndisk);

    labelopt =
        makeLabel(form, QStringLiteral("labelopt"), QStringLiteral("&Label to print on"), twips(480, 1320, 1452, 252));

    // The frame around the nine buttons: a picture of the sheet.
    const std::array<QRect, 4> lines{twips(720, 1680, 975, 15), twips(1680, 1680, 15, 855), twips(720, 1680, 15, 855),
                                     twips(720, 2520, 975, 15)};
    for (std::size_t i = 0; i < Line.size(); ++i) {
        Line.at(i) = makeLine(form, QStringLiteral("Line%1").arg(i + 1), lines.at(i));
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

    cmdselfile =
        makeButton(form, QStringLiteral("cmdselfile"), QStringLiteral("&Select Files"), twips(4560, 2040, 1092, 612));
    cmdprint = makeButton(form, QStringLiteral("cmdprint"), QStringLiteral("&Print"), twips(5760, 2040, 1212, 612));
    cmdprint->setFont(formFont(18));
    cmdreset = makeButton(form, QStringLiteral("cmdreset"), QStringLiteral("&Clear"), twips(7080, 2040, 852, 252));
    cmdexit = makeButton(form, QStringLiteral("cmdexit"), QStringLiteral("E&xit"), twips(7080, 2400, 852, 252));

    labselname = makeLabel(form, QStringLiteral("labselname"), QStringLiteral("Selected &files names"),
                           twips(480, 2880, 1812, 252));
    files = named(new EntryList(form), QStringLiteral("files"));
    files->setGeometry(twips(480, 3240, 1815, 1980));
    labselname->setBuddy(files);

    labcomm = makeAutoSizeLabel(form, QStringLiteral("labcomm"), QStringLiteral("Entrer Comments here"),
                                twips(4800, 2880, 1836, 192));
    dirdef =
        makeAutoSizeLabel(form, QStringLiteral("dirdef"), QStringLiteral("&Drive files"), twips(4200, 2880, 852, 192));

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

    cmdadd = makeButton(form, QStringLiteral("cmdadd"), QStringLiteral("&Add"), twips(2400, 3480, 852, 372));
    cmdremove = makeButton(form, QStringLiteral("cmdremove"), QStringLiteral("&Remove"), twips(2400, 3960, 852, 372));
    cmdok = makeButton(form, QStringLiteral("cmdok"), QStringLiteral("&Ok"), twips(2400, 4440, 852, 372));
    listfile = named(new FileList(form), QStringLiteral("listfile"));
    listfile->setGeometry(twips(3360, 3240, 2295, 1980));
    dirdef->setBuddy(listfile);
    drive = named(new DriveList(form), QStringLiteral("drive"));
    drive->setGeometry(twips(5760, 3480, 2172, 288));
    drivedir = named(new DirectoryList(form), QStringLiteral("drivedir"));
    // In its place, but tall enough for six rows and at least down to the
    // bottom of the file list beside it.
    const QRect dirBox = twips(5760, 3960, 2172, 672);
    drivedir->setGeometry(dirBox.x(), dirBox.y(), dirBox.width(),
                          std::max(drivedir->heightForRows(6), px(3240 + 1980) - dirBox.y()));
    std::vector<QWidget*> comments{cmdselfile, labcomm};
    comments.insert(comments.end(), txtcomm1.begin(), txtcomm1.end());
    comments.insert(comments.end(), labline.begin(), labline.end());
    picking_ = std::make_unique<PickerMode>(
        picker_, platform_.volumes, *this,
        [this](const QString& text) {
            msgtext = text;
            showmsg();
        },
        PickerMode::Controls{
            drive, drivedir, listfile, files, {listfile, drive, drivedir, cmdadd, cmdremove, dirdef, cmdok}, comments});

    // Created last, so it lies over the controls it covers.
    txtdisc = named(new QPlainTextEdit(form), QStringLiteral("txtdisc"));
    txtdisc->setGeometry(twips(120, 120, 7815, 4935));
    txtdisc->setReadOnly(true);
    txtdisc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdagre = makeButton(form, QStringLiteral("cmdagre"), QStringLiteral("I Agree"), twips(2040, 5160, 1335, 375));
    Cmdnoagre =
        makeButton(form, QStringLiteral("Cmdnoagre"), QStringLiteral("I DON'T Agree"), twips(5520, 5160, 1815, 375));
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
