#pragma once

#include "conversion/io/UTxtWriter.h"

#include <QDateTime>

#include <functional>
#include <memory>

class TDataReader;

// The rejected-row file of one item: the records that could not be set or
// written, as CSV in UTF-8 with a byte-order mark and CR LF line ends,
// every raw value in double quotes (inner quotes doubled, CR a blank, LF
// removed) but a NULL, which is an empty field without quotes (as CSV
// readers tell NULL from an empty text, ""), with a header of the column
// names only when the reader has field names.
//
// One creator serves every item of a run; per item the engine calls:
//
//     creator.Bind(reader);    // after the reader opened (the reader the
//                              // engine reads, e.g. the column selection)
//     creator.StartCreate();   // the item starts: forget earlier rows
//     creator.PrepareFolder(); // before anything is written: the rows
//                              // have a place, or the item fails
//     creator.WriteRow();      // per rejected record, on the current row
//     creator.Finish();        // always at the item's end, also after a
//                              // failure: closes, and deletes a file that
//                              // got no row of this item
//
// The file is made at the first WriteRow, under a name of its own: the
// reader's rejected-row file name with the time put before its extension
// ("orders_bad_2026-12-18_05-17-18.csv", "_2" and on added when another item
// took that name in the same second), created exclusively; no file that is
// already there is ever moved, overwritten or deleted, so rows rejected by
// an earlier run, or by another job reading the same table at the same
// time, stay where they are. When the reader's folder cannot take the file,
// it goes to the product's folder in the documents folder, named the same
// way. Every row reaches the system before WriteRow returns, so a process
// that is killed loses none, and a row that cannot be written whole (a full
// disk) is cut off again: the file ends with the last whole row. The file
// is readable by the user only: it holds copied data. A file that cannot
// be made or written raises "Cannot write the bad file: " + what failed
// (the file and the reason): a rejected row that is in no file would be
// lost without a word, so the item must fail.
class TBadFileCreator : public TObject {
    LVX_CLASS(TBadFileCreator)
public:
    TBadFileCreator();
    // Closes a file still open and keeps it; never raises.
    ~TBadFileCreator() override;
    TBadFileCreator(const TBadFileCreator&) = delete;
    TBadFileCreator& operator=(const TBadFileCreator&) = delete;

    // Takes the reader's rejected-row path, field-name flag, column count
    // and column names; the reader is not owned and must stay open while
    // rows are written. A file left open by an earlier item is closed.
    // The reader's errors pass to the caller.
    void Bind(TDataReader& reader);
    void StartCreate()
    {
        m_hasRows = false;
        m_created = false;
    }
    // Makes the folder the item's rejected rows would go to when it is
    // missing and tests that it takes a file: the reader's folder, else
    // the product's folder in the documents folder. Raises "Cannot write
    // the bad file: " + what failed when neither can, so that an item whose
    // refused rows would have nowhere to go fails before it writes or
    // deletes a row. The file itself is made only at the first row.
    void PrepareFolder();
    // The same test of the product's folder in the documents folder, where
    // any item's rejected rows can go: for whoever starts an item before
    // its reader is known.
    static void PrepareDocumentsFolder();
    // Writes the reader's current row (raw values of every column).
    void WriteRow();
    // Writes a row whose raw values were taken earlier (by column; may raise
    // as the reader's GetValue would).
    void WriteRow(const std::function<QString(int column)>& valueOf);
    // Close, then DeleteIfEmpty (also when Close raised).
    void Finish();
    // Raises when what was written could not be saved.
    void Close();
    // When this item wrote no row: deletes the file made for it (its first
    // row never reached it). Never raises.
    void DeleteIfEmpty();

    // The time a file is made, for its name.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // The path of the file of the current item: the reader's rejected-row
    // file name until the file is made, then the file's own.
    const QString& FileName() const { return m_fileName; }
    // A rejected row was written for the current item.
    bool HasRows() const { return m_hasRows; }
    bool IsOpened() const { return m_opened; }

private:
    void Create();
    // Makes the file under the first free name kept beside badFileName.
    void CreateBeside(const QString& badFileName);

    // The reader's rejected-row file name.
    QString m_badFileName;
    QString m_fileName;
    bool m_hasRows = false;
    bool m_opened = false;
    // The file at FileName was made for this item.
    bool m_created = false;
    TDataReader* m_reader = nullptr;
    std::unique_ptr<TTxtWriter> m_writer;
    int m_columnCount = 0;
};
