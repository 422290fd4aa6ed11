#pragma once

#include <QString>
#include <QStringList>

// An ordered list of texts with the name=value access of a Delphi string
// list: names (the part before the first "=") are found without regard to
// case, and setting a name to an empty value removes its entry. Every
// "string list keyed by name" of the program is one of these.
class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<QString> items) : m_items(items) {}
    explicit TStringList(QStringList items) : m_items(std::move(items)) {}

    QChar NameValueSeparator = u'=';
    bool CaseSensitive = false;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    const QString& operator[](int index) const { return m_items[index]; }
    QString& operator[](int index) { return m_items[index]; }
    const QStringList& Items() const { return m_items; }

    int Add(const QString& text);
    void Insert(int index, const QString& text);
    void Delete(int index);
    void Clear() { m_items.clear(); }
    void Exchange(int a, int b) { m_items.swapItemsAt(a, b); }
    void AddStrings(const TStringList& other) { m_items << other.m_items; }

    // First entry equal to the text (case per CaseSensitive), or -1.
    int IndexOf(const QString& text) const { return IndexOf(text, Cs()); }
    int IndexOf(const QString& text, Qt::CaseSensitivity cs) const;
    // First entry whose name equals the name (case per CaseSensitive), or -1.
    int IndexOfName(const QString& name) const { return IndexOfName(name, Cs()); }
    int IndexOfName(const QString& name, Qt::CaseSensitivity cs) const;

    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString& value);
    QString Values(const QString& name) const { return Values(name, Cs()); }
    QString Values(const QString& name, Qt::CaseSensitivity cs) const;
    // An empty value removes the entry; a new name is appended.
    void SetValue(const QString& name, const QString& value);

    // The entries joined, each followed by CR LF.
    QString Text() const;
    // Replaces the entries by the lines of the text (CR LF, CR or LF).
    void SetText(const QString& text);

    // Entries joined by the delimiter; an entry holding the delimiter, a
    // quote, a blank or a control character is double-quoted with inner
    // quotes doubled.
    QString DelimitedText(QChar delimiter = u',') const;
    // The reverse of DelimitedText; unquoted items also end at a blank.
    void SetDelimitedText(const QString& text, QChar delimiter = u',');
    QString CommaText() const { return DelimitedText(u','); }
    void SetCommaText(const QString& text) { SetDelimitedText(text, u','); }

    void Sort();

    // Reads a text file (byte-order mark, else UTF-8, else Windows-1252).
    void LoadFromFile(const QString& fileName);
    // Writes UTF-8 without byte-order mark, CR LF line ends.
    void SaveToFile(const QString& fileName) const;

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }
    bool operator==(const TStringList& other) const { return m_items == other.m_items; }

private:
    Qt::CaseSensitivity Cs() const { return CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive; }
    QStringList m_items;
};
