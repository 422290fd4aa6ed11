/*
 * Keeps a list of lines that can also be read as name and value pairs or as one delimited text.
 * The pair methods look for the first NameValueSeparator in an item on each call, so a value may
 * contain the separator itself. Loading detects the encoding through ReadTextFileContent, while
 * saving writes UTF-8 whatever was read. Methods that take an index leave it to the caller to keep
 * it in range.
 */
#include "core/text/UStringList.h"

#include "core/text/UFileUtil.h"
#include "core/text/UStringUtil.h"

#include <algorithm>

int TStringList::Add(const QString& text)
{
    m_items << text;
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& text)
{
    m_items.insert(index, text);
}

void TStringList::Delete(int index)
{
    m_items.removeAt(index);
}

int TStringList::IndexOf(const QString& text, Qt::CaseSensitivity cs) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].compare(text, cs) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfName(const QString& name, Qt::CaseSensitivity cs) const
{
    for (int i = 0; i < Count(); ++i) {
        const qsizetype sep = m_items[i].indexOf(NameValueSeparator);
        // An item without a separator has no name and is passed over, even when an empty name is
        // sought.
        if (sep >= 0 && QStringView(m_items[i]).left(sep).compare(name, cs) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Names(int index) const
{
    const qsizetype sep = m_items[index].indexOf(NameValueSeparator);
    return sep >= 0 ? m_items[index].left(sep) : QString();
}

QString TStringList::ValueFromIndex(int index) const
{
    const qsizetype sep = m_items[index].indexOf(NameValueSeparator);
    return sep >= 0 ? m_items[index].mid(sep + 1) : QString();
}

void TStringList::SetValueFromIndex(int index, const QString& value)
{
    if (value.isEmpty()) {
        // An empty value removes the whole item, so the items after it move down by one index.
        Delete(index);
        return;
    }
    const QString name = Names(index);
    m_items[index] = name + NameValueSeparator + value;
}

QString TStringList::Values(const QString& name, Qt::CaseSensitivity cs) const
{
    const int i = IndexOfName(name, cs);
    // An empty result does not tell a missing name from an item whose value is empty; IndexOfName
    // does.
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStringList::SetValue(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    // The name stays as the item spells it, not as the caller does, and the item keeps its place.
    if (i >= 0)
        m_items[i] = m_items[i].left(m_items[i].indexOf(NameValueSeparator)) + NameValueSeparator + value;
    else
        Add(name + NameValueSeparator + value);
}

QString TStringList::Text() const
{
    QString text;
    for (const QString& item : m_items) {
        text += item;
        // The last item gets a line break too, which tells a list of one empty item from an empty
        // list.
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TStringList::SetText(const QString& text)
{
    m_items = SplitTextLines(text);
}

QString TStringList::DelimitedText(QChar delimiter) const
{
    QStringList parts;
    for (const QString& item : m_items) {
        // SetDelimitedText ends an unquoted item at a blank, so a blank anywhere in the item calls
        // for quotes, not only one at its edge.
        bool quote = false;
        for (QChar c : item)
            if (c == delimiter || c == u'"' || c.unicode() <= 32)
                quote = true;
        if (quote) {
            QString q = item;
            q.replace(u'"', QStringLiteral("\"\""));
            parts << u'"' + q + u'"';
        } else {
            parts << item;
        }
    }
    return parts.join(delimiter);
}

void TStringList::SetDelimitedText(const QString& text, QChar delimiter)
{
    m_items.clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        // The delimiter may itself be a blank, such as a tab, and must not be skipped as one.
        while (i < n && text[i].unicode() > 0 && text[i].unicode() <= 32 && text[i] != delimiter)
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // A blank ends an item just as the delimiter does: "a b,c" gives a, b and c.
            while (i < n && text[i] != delimiter && text[i].unicode() > 32)
                item += text[i++];
        }
        m_items << item;
        skipBlanks();
        if (i < n && text[i] == delimiter) {
            ++i;
            skipBlanks();
            // A delimiter at the very end stands for an empty last item, which the loop would not
            // reach: "a," gives "a" and "".
            if (i >= n)
                m_items << QString();
        }
    }
}

void TStringList::Sort()
{
    // The stable sort keeps items that compare equal under Cs() in their present order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const QString& a, const QString& b) { return a.compare(b, Cs()) < 0; });
}

void TStringList::LoadFromFile(const QString& fileName)
{
    // When the file cannot be read, the exception comes before the assignment and the list keeps
    // its items.
    m_items = SplitTextLines(ReadTextFileContent(fileName));
}

void TStringList::SaveToFile(const QString& fileName) const
{
    WriteFileBytes(fileName, Text().toUtf8());
}
