/*
 * Edits the document's derived channels through a list and one set of fields. Typed text goes
 * through typedDefinition() to the document, and report() then either shows the refusal or
 * rebuilds the list and emits channelsChanged(). The list is a copy of the document's channels in
 * the same order, so a row number serves as the channel's index in both. m_refreshing is set while
 * the list is rebuilt, so that the list's own signals are not taken for the user's actions.
 */
#include "logscope_ui/cderiveddlg.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/derivedchannel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace logscope {

namespace {

const QString kProblemStyle = QStringLiteral("color: #c00000");

// A bound as typed: empty for none, else a number with point or comma.
std::optional<double> readNumber(const QString &text, bool *ok)
{
    *ok = true;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QString normal = trimmed;
    normal.replace(u',', u'.');
    const double value = normal.toDouble(ok);
    return *ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

CDerivedDlg::CDerivedDlg(CLogscopeDoc &doc, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Derived channels"));
    m_list = new QListWidget;
    m_name = new QLineEdit;
    m_unit = new QLineEdit;
    m_low = new QLineEdit;
    m_high = new QLineEdit;
    m_low->setPlaceholderText(QStringLiteral("lowest value"));
    m_high->setPlaceholderText(QStringLiteral("highest value"));
    m_expression = new QLineEdit;
    m_expression->setPlaceholderText(QStringLiteral("{mainfold pressure} - {ambient pressure}"));
    m_problem = new QLabel;
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setStyleSheet(kProblemStyle);
    m_add = new QPushButton(QStringLiteral("Add"));
    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_remove = new QPushButton(QStringLiteral("Remove"));

    auto *range = new QHBoxLayout;
    range->addWidget(m_low);
    range->addWidget(new QLabel(QStringLiteral("to")));
    range->addWidget(m_high);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Name"), m_name);
    fields->addRow(QStringLiteral("&Unit"), m_unit);
    fields->addRow(QStringLiteral("&Range"), range);
    fields->addRow(QStringLiteral("&Expression"), m_expression);
    auto *help = new QLabel(QStringLiteral("Channels as {CSV column} or ch0 … ch21, in engineering units; "
                                           "+ - * / ( ), abs, min, max, < <= > >= == !=, if(cond, a, b). "
                                           "Leave the range empty to span the values."));
    help->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(fields);
    layout->addWidget(help);
    layout->addWidget(m_problem);
    layout->addLayout(buttons);
    resize(520, 420);

    // textEdited comes from typing and not from setText(), so code that fills the field has to
    // call checkExpression() itself.
    connect(m_expression, &QLineEdit::textEdited, this, &CDerivedDlg::checkExpression);
    connect(m_add, &QPushButton::clicked, this, &CDerivedDlg::addChannel);
    connect(m_apply, &QPushButton::clicked, this, &CDerivedDlg::applyChannel);
    connect(m_remove, &QPushButton::clicked, this, &CDerivedDlg::removeChannel);
    connect(m_list, &QListWidget::currentRowChanged, this, &CDerivedDlg::showSelected);
    // itemChanged also fires when refresh() sets the flags and check marks; without the guard that
    // would write back to the document and announce a change.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_refreshing)
            return;
        m_doc.setDerivedVisible(m_list->row(item), item->checkState() == Qt::Checked);
        emit channelsChanged();
    });
    refresh();
    checkExpression();
}

// Rebuilds the list from the document and keeps the selected row where it can. The fields are left
// as typed, because showSelected() returns early while m_refreshing is set.
void CDerivedDlg::refresh()
{
    m_refreshing = true;
    const int current = m_list->currentRow();
    m_list->clear();
    const DerivedChannels &derived = m_doc.derived();
    for (int d = 0; d < derived.size(); ++d) {
        const DerivedChannel &channel = derived.at(d);
        auto *item = new QListWidgetItem(
            QStringLiteral("%1 = %2").arg(channel.definition.name, channel.definition.expression), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(channel.visible ? Qt::Checked : Qt::Unchecked);
    }
    // When the last row is gone the selection moves up: row 2 of a list now two long becomes
    // min(2, 1) = 1. An empty list gives -1, which selects nothing.
    m_list->setCurrentRow(std::min(current, m_list->count() - 1));
    m_refreshing = false;
    // m_add is enabled exactly when the expression last checked compiles, so its state stands in
    // for a second compile.
    m_apply->setEnabled(m_list->currentRow() >= 0 && m_add->isEnabled());
    m_remove->setEnabled(m_list->currentRow() >= 0);
}

// Loads the selected channel into the fields. The Remove button is set before the early return, so
// it also follows a selection that is lost.
void CDerivedDlg::showSelected()
{
    const int row = m_list->currentRow();
    m_remove->setEnabled(row >= 0);
    if (m_refreshing || row < 0)
        return;
    const DerivedDefinition &definition = m_doc.derived().at(row).definition;
    m_name->setText(definition.name);
    m_unit->setText(definition.unit);
    // The C locale writes a decimal point whatever the system's language, which readNumber() takes
    // back; 12 significant digits keep 0.1 as "0.1".
    const QLocale c = QLocale::c();
    const bool given = !definition.spansItsValues();
    m_low->setText(given ? c.toString(definition.low, 'g', 12) : QString());
    m_high->setText(given ? c.toString(definition.high, 'g', 12) : QString());
    m_expression->setText(definition.expression);
    checkExpression();
}

// Compiles the expression just to learn whether it is valid, and throws the result away. Apply
// needs a selected row as well, since it replaces that row's channel.
void CDerivedDlg::checkExpression()
{
    const auto compiled = DerivedExpression::compile(m_expression->text());
    const auto *error = std::get_if<ExpressionError>(&compiled);
    m_problem->setText(error ? QStringLiteral("Expression %1").arg(error->text()) : QString());
    m_add->setEnabled(!error);
    m_apply->setEnabled(!error && m_list->currentRow() >= 0);
}

// Gives the definition in the fields, or the reason it cannot be used, worded to fit into the
// sentence that report() builds. The expression is not checked here.
std::variant<DerivedDefinition, QString> CDerivedDlg::typedDefinition() const
{
    DerivedDefinition definition{m_name->text().trimmed(), m_unit->text().trimmed(), 0, 0, m_expression->text()};
    bool lowOk = false;
    bool highOk = false;
    const auto low = readNumber(m_low->text(), &lowOk);
    const auto high = readNumber(m_high->text(), &highOk);
    if (!lowOk || !highOk)
        return QStringLiteral("a bound of the range is not a number");
    // From here on low and high are both set or both empty, so testing low alone is enough before
    // either is read.
    if (low.has_value() != high.has_value())
        return QStringLiteral("give both ends of the range, or neither");
    // Only equal ends are refused; a range typed from 10 to 2 goes through as it stands.
    if (low && *low == *high)
        return QStringLiteral("the range's ends are equal; leave both empty to span the values");
    // With both fields empty the bounds stay 0 and 0 from the initialiser.
    if (low) {
        definition.low = *low;
        definition.high = *high;
    }
    return definition;
}

// Ends an add, apply or remove: a text is the refusal, nothing means success. A refusal leaves the
// list and the fields alone so that the user can correct them, and sends no signal.
void CDerivedDlg::report(const std::optional<QString> &refusal)
{
    if (refusal) {
        m_problem->setText(QStringLiteral("Not taken: %1.").arg(*refusal));
        return;
    }
    m_problem->clear();
    refresh();
    emit channelsChanged();
}

void CDerivedDlg::addChannel()
{
    auto typed = typedDefinition();
    if (const auto *refusal = std::get_if<QString>(&typed))
        return report(*refusal);
    // report() does not tell how the add went, so the document's size does. With two channels
    // before, a third one gets index 2, and selecting row 2 loads it into the fields.
    const int before = m_doc.derived().size();
    report(m_doc.addDerived(std::get<DerivedDefinition>(typed)));
    if (m_doc.derived().size() > before)
        m_list->setCurrentRow(before);
}

void CDerivedDlg::applyChannel()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    auto typed = typedDefinition();
    if (const auto *refusal = std::get_if<QString>(&typed))
        return report(*refusal);
    // The row keeps its place, so refresh() selects the same channel again.
    report(m_doc.replaceDerived(row, std::get<DerivedDefinition>(typed)));
}

void CDerivedDlg::removeChannel()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_doc.removeDerived(row);
    // The list has to be rebuilt here because its rows would otherwise no longer match the
    // document's indexes. The row number is kept, which selects the channel that followed the
    // removed one.
    report(std::nullopt);
}

} // namespace logscope
