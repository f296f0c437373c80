/*
 * Builds the main window at fixed positions, then swaps groups of controls between composing a
 * label, picking files and reading the disclaimer. The chosen position button sets colpos and
 * linepos; together with the disk name, the entry list and the comment boxes they are gathered by
 * labelJob() and handed to printLabel(). In the picker, a change of drive sets the directory, a
 * change of directory fills the file list, and Add turns the selected file into an entry. The
 * drive list must be filled before a directory is shown, because the directory's volume is looked
 * up in it. Messages pass through the shared msgtext, which showmsg() displays.
 */
#include "mainwindow.h"

#include "appicon.h"
#include "directory.h"
#include "directorylist.h"
#include "disclaimer.h"
#include "entrylist.h"
#include "entryname.h"
#include "filelist.h"
#include "form.h"
#include "messagestyle.h"
#include "printcommand.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace quillet {

namespace {

// Form_Load() puts this into txtver, replacing the caption given there at creation, and
// munalp_Click() builds its text from it.
const QString version = QStringLiteral("1.2");
// The volume to fall back to. fillDrives() makes sure the drive list holds it, so
// selectDrive(rootVolume) finds an entry.
const QString rootVolume = QStringLiteral("/");

// The last two values are a width and a height, not the right and bottom edges.
QRect twips(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// The client area holds every control: the disclaimer buttons end 5535 twips
// down, the disclaimer box 7935 twips across.
constexpr int clientWidth = 8052;
// Leaves 120 twips under the disclaimer buttons (5655 - 5535), as the width leaves 117 beside the
// box (8052 - 7935). Move or enlarge a control past these and it is clipped.
constexpr int clientHeight = 5655;

// Where printing starts for one label, as text column and line, and the name a screen reader gives
// its button. The array index is the button's id, so the order of the rows must follow the
// buttons.
struct LabelPosition {
    int column;
    int line;
    const char* accessibleName;
};

// Button i stands in column i / 3 and row i % 3 of the little sheet.
constexpr std::array<LabelPosition, 9> labelPositions{{
    {0, 3, "Top left"},
    {0, 21, "Middle left"},
    {0, 39, "Bottom left"},
    {27, 3, "Top centre"},
    {27, 21, "Middle centre"},
    {27, 39, "Bottom centre"},
    {55, 3, "Top right"},
    {55, 21, "Middle right"},
    {55, 39, "Bottom right"},
}};

// Hands back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <typename Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The parent owns the label, as it does the widgets the other make functions create; nothing here
// needs deleting.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& box)
{
    auto* label = named(new QLabel(caption, parent), name);
    label->setGeometry(box);
    return label;
}

// A label that sizes itself to its caption, keeping its left and top.
QLabel* makeAutoSizeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& box)
{
    QLabel* label = makeLabel(parent, name, caption, box);
    // The width comes from the caption alone, since the lower bound given for it is 0; the box's
    // width has no effect. The height is the larger of the caption's and the box's.
    label->resize(label->sizeHint().expandedTo(QSize(0, box.height())));
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& box)
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setGeometry(box);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, int maxLength, const QRect& box)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setGeometry(box);
    edit->setAlignment(Qt::AlignCenter);
    // Counts characters and holds for pasted text too, so labelJob() reads no text longer than
    // this.
    edit->setMaxLength(maxLength);
    return edit;
}

// A caption as a screen reader speaks it: without its mnemonic marker.
QString spoken(QString caption)
{
    // A doubled marker stands for a real ampersand, so it is parked as a control character while
    // the single ones are removed: "E&xit" gives "Exit", "A && B" gives "A & B".
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// Hiding a control explicitly, even before the window is first shown, keeps it hidden when the
// window appears; the starting mode relies on that.
void setShown(const std::vector<QWidget*>& controls, bool shown)
{
    for (QWidget* control : controls) {
        control->setVisible(shown);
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
    // them, then the handlers, and the Load event last, as the form does.
    createControls();
    setAccessibleNames();
    setTabOrder();
    connectHandlers();
    fixSize();
    Form_Load();
}

// Places everything by hand on client_, without a layout. Siblings created later lie above earlier
// ones, so the order of creation is also the stacking order.
void Main::createControls()
{
    client_ = named(new QWidget(this), QStringLiteral("client"));
    client_->setFixedSize(px(clientWidth), px(clientHeight));
    setCentralWidget(client_);
    QWidget* form = client_;

    mnuabout = named(menuBar()->addMenu(QStringLiteral("About")), QStringLiteral("mnuabout"));
    munalp = named(mnuabout->addAction(QStringLiteral("Quillet")), QStringLiteral("munalp"));

    Image1 = makeLabel(form, QStringLiteral("Image1"), QString(), twips(2400, 120, 2052, 2052));
    Image1->setPixmap(diskettePicture());
    Image1->setScaledContents(true);

    // Captions that lie on Image1, and so must be created after it. They fill their own
    // background, and fix both colours so that a dark desktop theme cannot leave light text on
    // white.
    const auto overPicture = [form](const QString& name, const QString& caption, const QRect& box) {
        QLabel* label = makeLabel(form, name, caption, box);
        label->setFont(formFont(12));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        return label;
    };
    labname = overPicture(QStringLiteral("labname"), QStringLiteral("Quillet"), twips(2640, 360, 1572, 372));
    txtver = overPicture(QStringLiteral("txtver"), QStringLiteral("V 1.0"), twips(3000, 840, 972, 372));
    txtver->setFrameStyle(QFrame::Box | QFrame::Plain);

    Labdname =
        makeLabel(form, QStringLiteral("Labdname"), QStringLiteral("&Disk name (max 20)"), twips(360, 480, 1692, 252));
    ndisk = makeTextBox(form, QStringLiteral("ndisk"), 20, twips(120, 840, 2172, 288));
    // The caption's mnemonic moves the focus to its buddy, and setAccessibleNames() reads the same
    // link to name the box.
    Labdname->setBuddy(ndisk);

    labelopt =
        makeLabel(form, QStringLiteral("labelopt"), QStringLiteral("&Label to print on"), twips(480, 1320, 1452, 252));

    // The frame around the nine buttons: a picture of the sheet.
    const std::array<QRect, 4> lines{twips(720, 1680, 975, 15), twips(1680, 1680, 15, 855), twips(720, 1680, 15, 855),
                                     twips(720, 2520, 975, 15)};
    for (std::size_t i = 0; i < Line.size(); ++i) {
        QFrame* line = named(new QFrame(form), QStringLiteral("Line%1").arg(i + 1));
        line->setGeometry(lines.at(i));
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        // An auto-filled widget paints itself in the Window colour, so giving that role the text
        // colour turns the thin frame into a solid line that follows the theme.
        palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
        line->setPalette(palette);
        Line.at(i) = line;
    }

    labelGroup_ = new QButtonGroup(this);
    labelGroup_->setExclusive(true);
    for (int i = 0; i < static_cast<int>(Optlabel.size()); ++i) {
        auto* option = named(new QRadioButton(form), QStringLiteral("Optlabel_%1").arg(i));
        // Runs down each column before the next: button 5 is column 1, row 2, so it stands at 840
        // + 240 = 1080 across and 1800 + 480 = 2280 down, matching "Bottom centre" in
        // labelPositions.
        option->setGeometry(twips(840 + 240 * (i / 3), 1800 + 240 * (i % 3), 255, 195));
        // The id is the index that idToggled later passes to Optlabel_Click().
        labelGroup_->addButton(option, i);
        Optlabel.at(static_cast<std::size_t>(i)) = option;
    }
    // Checked before the handlers are connected, so Optlabel_Click() does not run for it;
    // Form_Load() sets the matching column and line itself.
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
        // Two columns of five rows: box 7 is in the right column, third row, at 3240 + 2 * 360 =
        // 3960.
        const int top = 3240 + 360 * (i % 5);
        // The tenth caption takes 0 as its mnemonic, because 1 already belongs to the first.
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
    drive = named(new QComboBox(form), QStringLiteral("drive"));
    drive->setGeometry(twips(5760, 3480, 2172, 288));
    drivedir = named(new DirectoryList(form), QStringLiteral("drivedir"));
    drivedir->setGeometry(twips(5760, 3960, 2172, 672));
    // With the picker and, below, the disclaimer hidden, the window starts in compose mode without
    // a call to enterComposeMode().
    setShown(pickerControls(), false);

    // Created last, so it lies over the controls it covers.
    txtdisc = named(new QPlainTextEdit(form), QStringLiteral("txtdisc"));
    txtdisc->setGeometry(twips(120, 120, 7815, 4935));
    txtdisc->setReadOnly(true);
    txtdisc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdagre = makeButton(form, QStringLiteral("cmdagre"), QStringLiteral("I Agree"), twips(2040, 5160, 1335, 375));
    Cmdnoagre =
        makeButton(form, QStringLiteral("Cmdnoagre"), QStringLiteral("I DON'T Agree"), twips(5520, 5160, 1815, 375));
    setShown(disclaimerControls(), false);
}

void Main::preparePicker()
{
    // The picker's lists are hidden until first needed, and reading volumes
    // and a directory (perhaps a big one) would only slow the start.
    if (pickerPrepared_) {
        return;
    }
    // From here on the picker keeps the directory it was left in: opening it again does not go
    // back to currentDirectory, nor read the volumes anew.
    pickerPrepared_ = true;
    // Must come before showDirectory(), which looks up the path's volume among the drive list's
    // items and selects it there.
    fillDrives();
    showDirectory(platform_.currentDirectory);
}

void Main::setAccessibleNames()
{
    // A control's name is its caption, or the caption of the label that names
    // it; the position buttons are named after the label they choose.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Labels without a buddy, such as the captions over the picture, name nothing and are
        // passed over.
        if (QWidget* buddy = label->buddy(); buddy != nullptr) {
            buddy->setAccessibleName(spoken(label->text()));
        }
    }
    // Runs after the loop above on purpose: the first button is labelopt's buddy and has just been
    // given that caption as its name, which its position now replaces. The caption becomes the
    // description instead.
    for (std::size_t i = 0; i < Optlabel.size(); ++i) {
        Optlabel.at(i)->setAccessibleName(QString::fromLatin1(labelPositions.at(i).accessibleName));
        Optlabel.at(i)->setAccessibleDescription(spoken(labelopt->text()));
    }
    // No label has these four as its buddy, so they are named by hand.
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
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Qt places the second widget right after the first, so the pairs must be linked from
        // front to back, each starting where the last one ended.
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

void Main::connectHandlers()
{
    // Toggled, not clicked: a button chosen by keyboard, by an accessibility
    // client or from code chooses its label just as a click does.
    connect(labelGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // One change of choice raises the signal twice, for the button that goes off and for the
        // one that comes on; only the second carries the new position.
        if (checked) {
            Optlabel_Click(id);
        }
    });
    connect(cmdprint, &QPushButton::clicked, this, &Main::cmdprint_Click);
    connect(cmdselfile, &QPushButton::clicked, this, &Main::cmdselfile_Click);
    connect(cmdok, &QPushButton::clicked, this, &Main::cmdok_Click);
    // Raised by changes from code as well as by the user. drive_Change() and cmdreset_Click() make
    // use of that, while fillDrives() and showDirectory() block it.
    connect(drive, &QComboBox::currentIndexChanged, this, &Main::drive_Change);
    connect(drivedir, &DirectoryList::pathChanged, this, &Main::drivedir_Change);
    connect(cmdadd, &QPushButton::clicked, this, &Main::cmdadd_Click);
    connect(cmdremove, &QPushButton::clicked, this, &Main::cmdremove_Click);
    connect(cmdreset, &QPushButton::clicked, this, &Main::cmdreset_Click);
    connect(cmdexit, &QPushButton::clicked, this, &Main::cmdexit_Click);
    connect(munalp, &QAction::triggered, this, &Main::munalp_Click);
    connect(cmdagre, &QPushButton::clicked, this, &Main::cmdagre_Click);
    connect(Cmdnoagre, &QPushButton::clicked, this, &Main::Cmdnoagre_Click);
}

void Main::fixSize()
{
    // A fixed single border: no resizing, no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Needs the controls in place: the size hint comes from client_'s fixed size and the menu bar.
    setFixedSize(sizeHint());
}

void Main::Form_Load()
{
    crlf = QStringLiteral("\r\n");
    linepos = 3;
    colpos = 0;
    txtver->setText(QStringLiteral("V ") + version);
    // The flag is set to true only by cmdagre_Click(), so the disclaimer comes up at each start
    // until it is accepted.
    if (!platform_.firstStart.isSet()) {
        showdisc();
    }
}

// Modes

// Each mode shows one group of controls and hides another; controls of
// neither group keep their state.

std::vector<QWidget*> Main::pickerControls() const
{
    // These lie over the same area as the comment boxes (listfile begins at 3360 twips, the first
    // box at 3480), so the two groups must not be shown together.
    return {listfile, drive, drivedir, cmdadd, cmdremove, dirdef, cmdok};
}

std::vector<QWidget*> Main::commentControls() const
{
    // cmdselfile belongs here so that it disappears while the picker is open; cmdok, in the
    // picker's group, is the way back.
    std::vector<QWidget*> controls{cmdselfile, labcomm};
    controls.insert(controls.end(), txtcomm1.begin(), txtcomm1.end());
    controls.insert(controls.end(), labline.begin(), labline.end());
    return controls;
}

std::vector<QWidget*> Main::disclaimerControls() const { return {txtdisc, cmdagre, Cmdnoagre}; }

// Hidden under the disclaimer. The entry list, for one, reaches down to 5220 twips, past the box's
// end at 5055 and into the row of the "I Agree" button.
std::vector<QWidget*> Main::sheetControls() const
{
    std::vector<QWidget*> controls{files, cmdprint, cmdreset, cmdexit};
    controls.insert(controls.end(), Line.begin(), Line.end());
    controls.insert(controls.end(), Optlabel.begin(), Optlabel.end());
    return controls;
}

void Main::enterFilePickingMode()
{
    // Filled before it is shown, so the lists do not appear empty the first time.
    preparePicker();
    setShown(pickerControls(), true);
    setShown(commentControls(), false);
}

void Main::enterComposeMode()
{
    setShown(commentControls(), true);
    setShown(pickerControls(), false);
}

void Main::enterDisclaimerMode()
{
    setShown(disclaimerControls(), true);
    setShown(sheetControls(), false);
    txtdisc->raise();
    txtdisc->setFocus();
}

void Main::leaveDisclaimerMode()
{
    setShown(sheetControls(), true);
    setShown(disclaimerControls(), false);
}

// Copies what the controls hold at this moment; later edits do not reach a job already made.
LabelJob Main::labelJob() const
{
    LabelJob job;
    job.column = colpos;
    job.line = linepos;
    job.diskName = ndisk->text();
    // Entry i and comment i share a line of the job. Lines beyond the list get an empty entry:
    // with 3 entries, those from index 3 on. The at() calls throw if printLines outgrows the
    // comment boxes.
    for (int i = 0; i < printLines; ++i) {
        const auto at = static_cast<std::size_t>(i);
        job.entries.at(at) = i < files->count() ? files->item(i)->text() : QString();
        job.comments.at(at) = txtcomm1.at(at)->text();
    }
    return job;
}

// Callers fill msgtext first; it is not cleared afterwards, so a caller that forgets shows the
// previous message again.
void Main::showmsg() { platform_.boxes.show(msgtext, QStringLiteral("System Message"), StyleMessage); }

// Label position

void Main::Optlabel_Click(int index)
{
    // Keeps an id outside the table, such as the -1 a button group uses for no button, from
    // reaching at(), which would throw.
    if (index < 0 || index >= static_cast<int>(labelPositions.size())) {
        return;
    }
    const LabelPosition& position = labelPositions.at(static_cast<std::size_t>(index));
    colpos = position.column;
    linepos = position.line;
    // The caption's mnemonic reaches the chosen button.
    labelopt->setBuddy(Optlabel.at(static_cast<std::size_t>(index)));
}

// Printing

void Main::cmdprint_Click()
{
    msgtext = QStringLiteral("Quillet is about to print.") + crlf;
    msgtext = msgtext + QStringLiteral("Make sure that:") + crlf;
    msgtext = msgtext + QStringLiteral("1 - The printer is on-line") + crlf;
    msgtext = msgtext + QStringLiteral("2 -  The sheet of label is in the tray.") + crlf;
    msgtext = msgtext + QStringLiteral("3- The small margine of the sheet") + crlf;
    msgtext = msgtext + QStringLiteral("       of label is FACE DOWN");
    showmsg();

    const QString question =
        QStringLiteral("You are about to print on the ") + labelName(colpos, linepos) + QStringLiteral(" label");
    // The position is named from colpos and linepos, the same values labelJob() sends, so the
    // question speaks of the label that will be printed.
    if (platform_.boxes.show(question, QStringLiteral("Comfirmation"), StyleConfirmPrint) == AnswerNo) {
        return;
    }
    if (ndisk->text().isEmpty()) {
        msgtext = QStringLiteral("You MUST entrer an name");
        showmsg();
        return;
    }

    // Clear is out of reach while the label prints, and comes back whatever the outcome.
    cmdreset->hide();
    const PrintOutcome outcome = printLabel(platform_.printer, labelJob());
    cmdreset->show();
    // An empty message means there is nothing to tell the user.
    if (!outcome.message.isEmpty()) {
        msgtext = outcome.message;
        showmsg();
    }
}

// File picking

void Main::cmdselfile_Click() { enterFilePickingMode(); }

void Main::cmdok_Click() { enterComposeMode(); }

void Main::fillDrives()
{
    QStringList volumes = platform_.volumes.mountPoints();
    if (!volumes.contains(rootVolume)) {
        volumes.prepend(rootVolume);
    }
    // Clearing and refilling the box changes its current item, which would otherwise run
    // drive_Change() and probe a volume nobody chose.
    const QSignalBlocker block(drive);
    drive->clear();
    drive->addItems(volumes);
}

// The longest listed volume that holds the path wins. With "/" and "/media/disk" listed, a path
// below /media/disk lies within both and gets the second; a path within no other volume gets the
// root.
QString Main::volumeOf(const QString& path) const
{
    QString best = rootVolume;
    for (int i = 0; i < drive->count(); ++i) {
        const QString volume = drive->itemText(i);
        if (isWithin(path, volume) && volume.size() > best.size()) {
            best = volume;
        }
    }
    return best;
}

// A volume that is not in the list gives index -1, which leaves the box with no selection.
// Choosing the current item again raises no signal.
void Main::selectDrive(const QString& volume) { drive->setCurrentIndex(drive->findText(volume)); }

void Main::showDirectory(const QString& path)
{
    const QString directory = QDir::cleanPath(path.isEmpty() ? rootVolume : path);
    const QString volume = volumeOf(directory);
    {
        // Without the blocker, selecting the volume would run drive_Change(), which goes to the
        // top of the volume instead of the wanted directory.
        const QSignalBlocker block(drive);
        selectDrive(volume);
    }
    drivedir->setPath(directory, volume);
    // Called directly, so filling the file list does not hang on whether setPath() raises
    // pathChanged.
    drivedir_Change();
}

void Main::drive_Change()
{
    const QString volume = drive->currentText();
    // Probed on every change, since a removable volume may have gone since the list was filled.
    const Readiness readiness = platform_.volumes.probe(volume);
    if (readiness == Readiness::Ready) {
        drivedir->setPath(volume, volume);
        return;
    }
    if (readiness == Readiness::NotReady) {
        msgtext = QStringLiteral("Drive ") + volume + QStringLiteral(" is not ready insert disk");
        showmsg();
    }
    // Selecting the root while it is already current would raise no signal, so the old directory
    // would stay on show; the root is therefore dealt with here.
    if (volume == rootVolume) {
        // Nothing left to fall back to: say so once and show no directory.
        if (readiness != Readiness::NotReady) {
            msgtext = QStringLiteral("Drive ") + volume + QStringLiteral(" cannot be read");
            showmsg();
        }
        drivedir->clearPath();
        return;
    }
    // Falling back raises this handler again, for the root volume.
    selectDrive(rootVolume);
}

void Main::drivedir_Change()
{
    listfile->setPath(drivedir->path());
    // Preselects the first file, so Add has something to work on at once.
    if (listfile->count() > 0) {
        listfile->select(0);
    }
}

void Main::cmdadd_Click()
{
    const QString file = listfile->selectedFileName();
    if (file.isEmpty()) {
        return;
    }
    const QString entry = entryFor(file);
    // Compares the finished entries, not the file names, so two files that give the same entry
    // count as duplicates.
    if (files->contains(entry)) {
        msgtext = QStringLiteral("The item already existe");
        showmsg();
        return;
    }
    int written = 0;
    for (const QLineEdit* comment : txtcomm1) {
        written += comment->text().isEmpty() ? 0 : 1;
    }
    // Entries and written comments share one allowance of printLines. With 3 comments written, an
    // entry is accepted only while the list holds fewer than printLines - 3.
    if (files->count() < printLines - written) {
        files->addEntry(entry);
    } else {
        msgtext = QStringLiteral("The Maximun of items has been reched");
        showmsg();
    }
}

void Main::cmdremove_Click()
{
    const QList<QListWidgetItem*> selected = files->selectedItems();
    if (!selected.isEmpty()) {
        // takeItem() hands the item over to the caller, so it has to be deleted here.
        delete files->takeItem(files->row(selected.first()));
    }
}

// Clear, exit and about

void Main::cmdreset_Click()
{
    if (platform_.boxes.show(QStringLiteral("Clear all data?"), QStringLiteral("Comfirmation"), StyleConfirmClear)
        == AnswerNo) {
        return;
    }
    files->clear();
    ndisk->clear();
    // Clear may be pressed before the picker was ever opened; the drive list must be filled before
    // its current text is compared and the root selected.
    preparePicker();
    if (drive->currentText() != rootVolume) {
        selectDrive(rootVolume);
    }
    // Needed even when the root volume was already selected, because the directory may be deeper
    // inside it.
    drivedir->setPath(rootVolume, rootVolume);
    for (QLineEdit* comment : txtcomm1) {
        comment->clear();
    }
    // Clear stays visible while files are being picked, so the picker may be open at this point.
    enterComposeMode();
    // Selecting from code raises the same handler a click does.
    Optlabel.front()->setChecked(true);
}

void Main::cmdexit_Click()
{
    // Closes on an explicit Yes only, while Clear and Print go ahead on any answer but No.
    if (platform_.boxes.show(QStringLiteral("Exit Quillet?"), QStringLiteral("Comfirmation of exit"), StyleConfirmExit)
        == AnswerYes) {
        close();
    }
}

void Main::munalp_Click()
{
    msgtext = QStringLiteral("QUILLET V") + version + QStringLiteral(" (16 Bits)") + crlf;
    msgtext = msgtext + crlf;
    msgtext = msgtext + QStringLiteral("Writen by : The Quillet developers") + crlf;
    msgtext = msgtext + crlf;
    msgtext = msgtext + QStringLiteral("This is a simple software to print") + crlf;
    msgtext = msgtext + QStringLiteral("      labels for your 3 1/2 disks");
    showmsg();
}

// Disclaimer

void Main::showdisc()
{
    // The box's own font is set only when it is first shown: a font of a size
    // no other control uses costs a font engine and a layout at start-up.
    txtdisc->setFont(formFont(9.6));
    // Read from the directory the program was started with, each time the disclaimer is shown.
    txtdisc->setPlainText(disclaimerBoxText(readDisclaimer(platform_.currentDirectory + QStringLiteral("/disc.txt"))));
    enterDisclaimerMode();
}

void Main::cmdagre_Click()
{
    // Agreement is recorded only when it is given.
    platform_.firstStart.set(true);
    leaveDisclaimerMode();
}

void Main::Cmdnoagre_Click()
{
    // Stored before closing, so that Form_Load() asks again at the next start.
    platform_.firstStart.set(false);
    close();
}

} // namespace quillet
