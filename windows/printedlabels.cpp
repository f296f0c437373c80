// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/printedlabels.h"

#include "catalogue/searchtext.h"
#include "platform/messagestyle.h"
#include "views/entrylist.h"
#include "views/formcontrols.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace quillet {

namespace {

// Searches the catalogue of printed labels as the user types, lists what is found, and opens or
// deletes the chosen label. PrintedLabels hands the text to FoundList, which reads the first page
// at once and later pages when the view asks through fetchMore(). Opening and deleting name the
// label by its id, not its row, because rows change with each search. Statuses from the catalogue
// go to the keeper to be told, and showChoice() brings the buttons and the empty text into line
// with the list.
QString shownDate(const QDateTime& when) { return QLocale().toString(when.toLocalTime(), QLocale::ShortFormat); }

} // namespace

void putInControls(const PrintedLabel& label, QLineEdit* diskName, EntryList* entries,
                   const std::array<QLineEdit*, printLines>& comments)
{
    diskName->setText(label.diskName);
    entries->clear();
    for (const QString& entry : label.entries) {
        // Empty entries are skipped, so they do not become blank rows in the list.
        if (!entry.isEmpty()) {
            entries->addEntry(entry);
        }
    }
    for (std::size_t i = 0; i < comments.size(); ++i) {
        comments.at(i)->setText(label.comments.at(i));
    }
}

// The labels a search found, a page at a time as the list scrolls to them.
class FoundList final : public QAbstractTableModel {
public:
    // Columns comes last and is the number of columns, not a column itself. The titles in
    // headerData() stand in this same order.
    enum Column { Printed, DiskName, Position, Printer, Found, Columns };

    explicit FoundList(CatalogueKeeper& keeper, QObject* parent)
        : QAbstractTableModel(parent)
        , keeper_(keeper)
    {
    }

    // The first page of what `text` finds.
    CatalogueStatus search(const QString& text)
    {
        // The catalogue is read before the reset begins, so the view stays on the old rows until
        // the new ones are at hand.
        FoundLabels found = keeper_.catalogue().search(text, 0, PrintedLabels::pageSize);
        beginResetModel();
        text_ = text;
        words_ = searchWords(text);
        labels_ = std::move(found.labels);
        // One empty slot for each row, filled by matched() when the row is first shown. Texts told
        // for the previous search words must not survive here.
        matched_.assign(labels_.size(), std::nullopt);
        // A full page is the sign that more may follow: 50 labels allow a further fetch, 49 are
        // the end. When exactly 50 exist, the next fetch finds none and clears more_. A failed
        // search ends the paging too.
        more_ = found.status.done() && labels_.size() == PrintedLabels::pageSize;
        endResetModel();
        return found.status;
    }

    const FoundLabel& at(int row) const { return labels_.at(static_cast<std::size_t>(row)); }

    // Looks only through the rows read so far, and gives -1 for a label that is not among them.
    int rowOf(qint64 id) const
    {
        const auto found =
            std::find_if(labels_.cbegin(), labels_.cend(), [id](const FoundLabel& l) { return l.id == id; });
        return found == labels_.cend() ? -1 : static_cast<int>(found - labels_.cbegin());
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Qt asks for the children of a cell as well; a table has none, so a valid parent gives 0.
        return parent.isValid() ? 0 : static_cast<int>(labels_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        const FoundLabel& label = at(index.row());
        switch (index.column()) {
        case Printed: return shownDate(label.printedAt);
        case DiskName: return label.diskName;
        case Position: return label.label.spokenName();
        case Printer: return label.printer;
        case Found: return matched(index.row());
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        static const std::array<QString, Columns> titles{QStringLiteral("Printed"), QStringLiteral("Disk name"),
                                                         QStringLiteral("Label"), QStringLiteral("Printer"),
                                                         QStringLiteral("Matched")};
        return section >= 0 && section < Columns ? titles.at(static_cast<std::size_t>(section)) : QVariant();
    }

    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && more_; }

    // Called by the view when it nears the end of the rows it has. Appends the page after the last
    // row, for the text of the last search, not for what the search box may hold by now.
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent)) {
            return;
        }
        // The id of the last row marks where the next page starts. back() needs a row to exist,
        // which holds because more_ is only true after a full page.
        FoundLabels found = keeper_.catalogue().search(text_, labels_.back().id, PrintedLabels::pageSize);
        // A failure sets more_ to false, so the view does not ask for the same page again and
        // again, with a message each time.
        more_ = found.status.done() && found.labels.size() == PrintedLabels::pageSize;
        if (!found.status.done()) {
            // Told once the view is done asking for rows, not from inside its layout.
            QMetaObject::invokeMethod(
                &keeper_, [keeper = &keeper_, status = found.status] { keeper->tell(status, CatalogueUse::Reading); },
                Qt::QueuedConnection);
        }
        // An empty page must stop here: the last row given to beginInsertRows() would come before
        // the first.
        if (found.labels.empty()) {
            return;
        }
        const int first = rowCount();
        // The last row is inclusive: with 50 rows held and 20 found, rows 50 to 69 are inserted.
        beginInsertRows({}, first, first + static_cast<int>(found.labels.size()) - 1);
        std::move(found.labels.begin(), found.labels.end(), std::back_inserter(labels_));
        // Keeps the texts already told and adds empty slots for the new rows, so both vectors stay
        // the same length.
        matched_.resize(labels_.size());
        endInsertRows();
    }

    const QString& text() const { return text_; }

private:
    // Told for the rows the list shows, when it first shows them: a keystroke
    // waits for one screenful, not a page.
    const QString& matched(int row) const
    {
        // A reference into the cache, so the text told below is kept for the next time the row is
        // drawn.
        std::optional<QString>& told = matched_.at(static_cast<std::size_t>(row));
        if (!told) {
            const FoundLabel& label = at(row);
            told = matchedText(matchedFields(label.diskName, label.entries, label.comments, words_));
        }
        return *told;
    }

    CatalogueKeeper& keeper_;
    QString text_;
    QStringList words_;
    std::vector<FoundLabel> labels_;
    // Runs parallel to labels_, one slot for each row. It is mutable because data() is const, yet
    // fills it on demand.
    mutable std::vector<std::optional<QString>> matched_;
    bool more_ = false;
};

PrintedLabels::PrintedLabels(CatalogueKeeper& keeper, MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , keeper_(keeper)
    , boxes_(boxes)
{
    setObjectName(QStringLiteral("PrintedLabels"));
    setWindowTitle(QStringLiteral("Printed Labels"));

    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setAccessibleName(QStringLiteral("Search"));
    searchBox_->setPlaceholderText(QStringLiteral("Disk name, file or comment"));
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    searchLabel->setBuddy(searchBox_);

    // The model must exist before setModel(), and the column widths below can be set only once the
    // view knows its columns.
    found_ = new FoundList(keeper_, this);
    // A table, not a tree: a tree lays itself out by reading every page there is.
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setAccessibleName(QStringLiteral("Printed labels"));
    list_->setModel(found_);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setTabKeyNavigation(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->hide();
    // One and a half times the font's height: a height of 16 gives rows of 24.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() * 3 / 2);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QFontMetrics metrics = list_->fontMetrics();
    // Measured from a date with two digits in day, month and hour, plus three average characters
    // of room, so the column suits the user's locale and font.
    list_->setColumnWidth(FoundList::Printed,
                          metrics.horizontalAdvance(shownDate(QDateTime(QDate(2026, 12, 28), QTime(23, 58))))
                              + metrics.averageCharWidth() * 3);
    list_->setColumnWidth(FoundList::DiskName, metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRST")));
    list_->setColumnWidth(FoundList::Position, metrics.horizontalAdvance(QStringLiteral("Middle centre")) * 5 / 4);

    emptyText_ = new QLabel(this);
    emptyText_->setObjectName(QStringLiteral("emptyText"));
    emptyText_->setTextFormat(Qt::PlainText);

    openButton_ = makeDialogButton(this, QStringLiteral("openButton"), QStringLiteral("&Open"), DialogButton::Default);
    deleteButton_ = makeDialogButton(this, QStringLiteral("deleteButton"), QStringLiteral("&Delete…"));
    closeButton_ = makeDialogButton(this, QStringLiteral("closeButton"), QStringLiteral("&Close"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(searchBox_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(list_, 1);
    layout->addWidget(emptyText_);
    layout->addLayout(buttonRow({openButton_, deleteButton_}, {closeButton_}));
    resize(metrics.averageCharWidth() * 110, metrics.height() * 24);

    // Each keystroke searches: the catalogue answers within a keystroke.
    connect(searchBox_, &QLineEdit::textChanged, this, &PrintedLabels::search);
    connect(searchBox_, &QLineEdit::returnPressed, this, &PrintedLabels::openChosen);
    connect(list_, &QTableView::activated, this, &PrintedLabels::openChosen);
    // The view has this selection model only since setModel() above. Another model would bring
    // another selection model, and this connection would have to be made again.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PrintedLabels::showChoice);
    connect(openButton_, &QPushButton::clicked, this, &PrintedLabels::openChosen);
    connect(deleteButton_, &QPushButton::clicked, this, &PrintedLabels::deleteChosen);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // A label printed meanwhile shows at once.
    connect(&keeper_, &CatalogueKeeper::recorded, this, [this] {
        // A hidden window can skip the search, because showLabels() searches before it shows the
        // window.
        if (isVisible()) {
            search();
        }
    });
}

void PrintedLabels::showLabels()
{
    // The list is read before the window first draws, so it draws once, full.
    search();
    show();
    activateWindow();
    searchBox_->setFocus();
}

void PrintedLabels::search()
{
    // Taken before the search, since the model's reset clears the view's current row.
    const std::optional<FoundLabel> was = chosen();
    keeper_.tell(found_->search(searchBox_->text()), CatalogueUse::Reading);
    const int row = was ? found_->rowOf(was->id) : -1;
    // A label no longer found gives -1, which becomes row 0, the first label. In an empty list
    // choose() then selects nothing.
    choose(std::max(row, 0));
}

// Makes `row` the current one if it exists. showChoice() is called in either case, because a model
// reset clears the current row without sending currentRowChanged.
void PrintedLabels::choose(int row)
{
    if (row >= 0 && row < found_->rowCount()) {
        list_->setCurrentIndex(found_->index(row, 0));
    }
    showChoice();
}

// Gives a copy, not a reference into the model, so callers can still use the label after a search
// has replaced the rows.
std::optional<FoundLabel> PrintedLabels::chosen() const
{
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? std::optional(found_->at(current.row())) : std::nullopt;
}

void PrintedLabels::showChoice()
{
    const bool any = chosen().has_value();
    openButton_->setEnabled(any);
    deleteButton_->setEnabled(any);
    if (found_->rowCount() > 0) {
        emptyText_->clear();
    } else if (found_->text().trimmed().isEmpty()) {
        emptyText_->setText(QStringLiteral("No label has been printed yet."));
    } else {
        emptyText_->setText(QStringLiteral("No printed label matches \"") + found_->text().trimmed()
                            + QStringLiteral("\"."));
    }
    emptyText_->setHidden(emptyText_->text().isEmpty());
}

void PrintedLabels::openChosen()
{
    const std::optional<FoundLabel> label = chosen();
    if (!label) {
        return;
    }
    // The label is read again by its id, as the row may be older than what the catalogue now
    // holds.
    const OpenedLabel opened = keeper_.catalogue().open(label->id);
    keeper_.tell(opened.status, CatalogueUse::Reading);
    if (!opened.label) {
        search(); // deleted meanwhile, from another window
        return;
    }
    emit openRequested(*opened.label);
    close();
}

void PrintedLabels::deleteChosen()
{
    const std::optional<FoundLabel> label = chosen();
    if (!label) {
        return;
    }
    const QString question = QStringLiteral("Delete the label ") + label->diskName + QStringLiteral(", printed ")
                             + shownDate(label->printedAt) + QStringLiteral(", from the catalogue?");
    // Any answer other than yes leaves the catalogue and the list as they are.
    if (boxes_.show(question, QStringLiteral("Comfirmation"), StyleConfirmClear) != AnswerYes) {
        return;
    }
    // The row is noted before the search below resets the list. With five labels, deleting row 2
    // chooses row 2 again, now the next label; deleting row 4 gives min(4, 3), the new last row.
    // Deleting the only label gives -1, and nothing is chosen.
    const int row = list_->currentIndex().row();
    keeper_.tell(keeper_.catalogue().remove(label->id), CatalogueUse::Deleting);
    // The model is searched directly, because search() would look for the deleted label, not find
    // it and jump to the first row.
    keeper_.tell(found_->search(searchBox_->text()), CatalogueUse::Reading);
    // The label after it is chosen, or the one before when it was the last.
    choose(std::min(row, found_->rowCount() - 1));
}

} // namespace quillet
