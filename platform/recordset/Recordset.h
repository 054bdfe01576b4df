#pragma once
// Disconnected client-side record sets: named fields with the type numbers the system's
// record sets carry, rows added and walked with a cursor, filter, sort and find. A null
// RecordsetPtr stands for "no record set". Field names are matched without regard to case.
//
// Clone() gives a second cursor over the same rows (changes through one are seen through the
// other); Copy() gives independent rows.
//
// The rows are kept in blocks of rows, field after field and row after row; adding a row
// allocates nothing of its own, and a block never moves.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

enum class FieldType : int {
    Empty = 0,
    SmallInt = 2,      // 16-bit integer
    Integer = 3,       // 32-bit integer
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,          // serial date (double)
    BSTR = 8,
    Boolean = 11,
    Variant = 12,
    Decimal = 14,
    TinyInt = 16,
    UnsignedTinyInt = 17,
    BigInt = 20,
    Char = 129,
    WChar = 130,
    Numeric = 131,
    VarChar = 200,
    LongVarChar = 201,
    VarWChar = 202,
    LongVarWChar = 203,
};

namespace FieldAttribute {
constexpr int MayDefer = 0x2;
constexpr int Updatable = 0x4;
constexpr int UnknownUpdatable = 0x8;
constexpr int Fixed = 0x10;
constexpr int IsNullable = 0x20;
constexpr int MayBeNull = 0x40;
constexpr int IsLong = 0x80;
} // namespace FieldAttribute

// Positions reported by absolutePosition() when there is no current row.
namespace RecordPosition {
constexpr int Unknown = -1;
constexpr int BOF = -2;
constexpr int EOF_ = -3;
} // namespace RecordPosition

struct FieldDef {
    QString name;
    FieldType type = FieldType::Variant;
    int definedSize = 0;
    int attributes = 0;
    int precision = 0;
    int numericScale = 0;
};

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

class Recordset {
public:
    static RecordsetPtr create();

    // Field definitions: only before open().
    void appendField(const QString& name, FieldType type, int definedSize = 0,
                     int attributes = 0, int precision = 0, int numericScale = 0);
    void open();   // opens without source or connection; a closed set can be opened again
    void close();  // drops the rows; any use but open() then raises 3704
    bool isOpen() const;

    int fieldCount() const;
    const FieldDef& field(int index) const;         // 3265 when out of range
    const FieldDef& field(const QString& name) const;
    int fieldIndex(const QString& name) const;      // -1 when there is none
    bool hasField(const QString& name) const;
    QStringList fieldNames() const;

    // Values of the current row. Null (an invalid QVariant) when never set. Unknown names
    // raise 3265; no current row raises 3021.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // Assignment converts as the field's type demands (16-bit rounding half to even and
    // overflow 6, type mismatch 13); assigning Null stores Null.
    void setValue(const QString& name, const QVariant& v);
    void setValue(int index, const QVariant& v);

    void addNew();          // appends an empty row and makes it current
    void update();          // commits the current row (rows are committed as they change)
    void updateBatch();     // commits every pending row
    void deleteCurrent();   // removes the current row; the cursor moves to the next one

    void moveFirst();
    void moveLast();
    void moveNext();        // past the last row: EOF
    void movePrevious();    // before the first row: BOF
    bool eof() const;
    bool bof() const;
    int recordCount() const;                // rows visible through the filter
    int absolutePosition() const;           // 1-based, or RecordPosition::BOF / EOF_
    void setAbsolutePosition(int position); // 1-based

    // "Field = value" conditions joined by AND (operators =, <>, <, >, <=, >=; texts in
    // single quotes); an empty text clears the filter. The cursor moves to the first row.
    void setFilter(const QString& criteria);
    QString filter() const;
    // "Field [ASC|DESC][, Field [ASC|DESC]]"; an empty text clears the sort.
    void setSort(const QString& criteria);
    QString sort() const;
    // Moves to the next row (from the current one, after skipping `skipRecords`) that meets
    // one "Field op value" condition; EOF (or BOF searching backwards) when none does.
    bool find(const QString& criteria, int skipRecords = 0, bool forward = true);

    RecordsetPtr clone() const;  // a second cursor over the same rows
    RecordsetPtr copy() const;   // independent rows, same fields, same filter and sort

    // Used by tests and builders: the visible rows' values of one field in cursor order.
    QVariantList column(const QString& name) const;

    struct Data;

private:
    // The visible rows in cursor order. Removing the entry at a position leaves a gap there
    // that moves with the removals, so that removing rows one by one, forward or backward
    // from any point, costs O(1) each; appending closes the gap first.
    class RowIndex {
    public:
        int size() const { return int(buf_.size()) - gapLen_; }
        bool empty() const { return size() == 0; }
        int operator[](int i) const { return buf_[size_t(i < gapAt_ ? i : i + gapLen_)]; }
        void clear();
        void push_back(int row);
        void erase(int i);
        void assign(std::vector<int>&& rows);

    private:
        void closeGap();
        std::vector<int> buf_;
        int gapAt_ = 0;
        int gapLen_ = 0;
    };

    Recordset();
    void requireOpen() const;
    void requireCurrent() const;
    void rebuildView();
    int rowIndex() const;   // index into the shared rows, -1 when none

    std::shared_ptr<Data> data_;
    RowIndex view_;           // indexes of visible rows, in sort order
    int pos_ = 0;             // position in view_; -1 BOF, view_.size() EOF
    QString filter_;
    QString sort_;
    bool open_ = false;
};
