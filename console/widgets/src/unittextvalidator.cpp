/*
 * Holds a line edit to code points up to 0xFF. validate first swaps typographic characters for
 * plain forms, then refuses the text if anything above 0xFF is left. A refusal is emitted as a
 * signal, which attachTo turns into a tooltip below the field.
 */
#include "widgets/unittextvalidator.h"

#include <QLineEdit>
#include <QToolTip>

namespace orbanex {

namespace {

// Characters outside Latin-1 with a plain form the unit shows.
QString plainFormOf(char32_t c)
{
    switch (c) {
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2012: // figure dash
    case 0x2013: // en dash
    case 0x2014: // em dash
    case 0x2015: // horizontal bar
    case 0x2212: // minus sign
        return QStringLiteral("-");
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032: // prime
        return QStringLiteral("'");
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033: // double prime
        return QStringLiteral("\"");
    case 0x2026:
        return QStringLiteral("...");
    case 0x2002:
    case 0x2003:
    case 0x2009:
    case 0x200A:
    case 0x202F:
        return QStringLiteral(" ");
    default:
        // Empty means there is no plain form, and plainForms then keeps the character.
        return {};
    }
}

} // namespace

UnitTextValidator::UnitTextValidator(QObject *parent) : QValidator(parent) {}

void UnitTextValidator::attachTo(QLineEdit &field)
{
    // setValidator takes no ownership, so the field owns the validator as its parent. With the
    // field also as the connection's context, the lambda's reference cannot outlive it.
    auto *validator = new UnitTextValidator(&field);
    field.setValidator(validator);
    connect(validator, &UnitTextValidator::refused, &field, [&field](const QString &characters) {
        QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), refusalText(characters), &field);
    });
}

QString UnitTextValidator::refusalText(const QString &characters)
{
    return QStringLiteral("Not typed: the unit cannot show %1").arg(characters);
}

QString UnitTextValidator::plainForms(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Going by code point keeps a surrogate pair together as one character.
    for (const char32_t c : text.toUcs4()) {
        const QString plain = c > 0xFF ? plainFormOf(c) : QString();
        if (!plain.isEmpty())
            result += plain;
        else
            result += QString::fromUcs4(&c, 1);
    }
    return result;
}

QString UnitTextValidator::outsideSet(const QString &text)
{
    QString outside;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        // A repeated character is reported once.
        if (c > 0xFF && !outside.contains(character))
            outside += character;
    }
    return outside;
}

QValidator::State UnitTextValidator::validate(QString &input, int &pos) const
{
    const QString plain = plainForms(input);
    if (plain != input) {
        // The cursor stays after the same characters: count the text before it in plain forms.
        pos = int(plainForms(input.left(pos)).size());
        input = plain;
    }
    const QString outside = outsideSet(input);
    if (outside.isEmpty())
        return Acceptable;
    emit refused(outside);
    return Invalid;
}

} // namespace orbanex
