/*
 * Keeps an in-memory table of typed fields and rows, with a cursor over a view of it. Data holds
 * the field definitions, the cell values in fixed-size blocks and a deleted flag per row, behind a
 * shared pointer so that clone() can share it while copy() and close() give a recordset its own.
 * The view is a list of row numbers in a gap buffer (RowIndex), rebuilt by rebuildView() from the
 * rows not deleted, applying the filter and sort texts; pos_ indexes that view, with -1 as BOF and
 * the view size as EOF. Values are converted to the field type on write, and filter, sort and find
 * share compareValues().
 */
#include "Recordset.h"

#include "Conversions.h"
#include "Dates.h"
#include "RuntimeError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

struct Recordset::Data {
    std::vector<FieldDef> fields;
    // The values, row after row and field after field, in blocks of 2^shift rows: one
    // allocation per block, none per row, and no block moves when rows are added.
    std::vector<std::unique_ptr<QVariant[]>> blocks;
    // log2 of the rows per block, fixed at the first addRow(); cell() splits a row number with it.
    int shift = 0;
    // Rows are never removed: a deleted row keeps its cells and its number, so the row numbers
    // held in views stay valid.
    std::vector<char> deleted;  // one entry per row ever added

    int rowCount() const { return int(deleted.size()); }
    QVariant& cell(int row, int field)
    {
        // Row 300 with shift 8 and 5 fields: block 300>>8 = 1, offset (300 & 255) * 5 + field =
        // 220 + field.
        return blocks[size_t(row >> shift)][(size_t(row) & ((size_t(1) << shift) - 1)) * fields.size() + size_t(field)];
    }
    const QVariant& cell(int row, int field) const { return const_cast<Data*>(this)->cell(row, field); }
    // Appends a row of Null values.
    void addRow()
    {
        const size_t width = fields.size();
        if (width > 0) {
            if (deleted.empty()) {
                // Blocks of about 64 KiB: large rows get few rows per block.
                shift = 0;
                // The largest power of two whose rows fit in 2048 cells: 5 fields give shift 8
                // (256 rows, 1280 cells), and a row wider than 1024 fields gives one row per
                // block.
                while ((size_t(2) << shift) * width <= 2048)
                    ++shift;
            }
            // A new block starts whenever the row count is a multiple of the block size; with no
            // fields no block is made and only the deleted flags grow.
            if ((size_t(rowCount()) & ((size_t(1) << shift) - 1)) == 0)
                blocks.emplace_back(new QVariant[(size_t(1) << shift) * width]);
        }
        deleted.push_back(0);
    }
};

// --- Row index ---------------------------------------------------------------------------

void Recordset::RowIndex::clear()
{
    buf_.clear();
    gapAt_ = 0;
    gapLen_ = 0;
}

void Recordset::RowIndex::closeGap()
{
    // Moves the entries after the gap down over it so the buffer is contiguous again; the empty
    // gap then sits at the end.
    if (gapLen_ == 0)
        return;
    std::move(buf_.begin() + gapAt_ + gapLen_, buf_.end(), buf_.begin() + gapAt_);
    buf_.resize(buf_.size() - size_t(gapLen_));
    gapLen_ = 0;
    gapAt_ = int(buf_.size());
}

void Recordset::RowIndex::push_back(int row)
{
    // Appending needs the entries contiguous; after a run of erases this costs one move of the
    // tail.
    closeGap();
    buf_.push_back(row);
    gapAt_ = int(buf_.size());
}

void Recordset::RowIndex::erase(int i)
{
    // Bring the gap to position i (moving only the entries between the two places), then
    // widen it over the entry at i.
    if (gapLen_ == 0) {
        // Logical entry j lives at j before the gap and at j + gapLen_ after it. Repeated erases
        // at one position, as deleteCurrent() does, only grow the gap: erasing three entries in
        // turn at position 3 moves nothing.
        gapAt_ = i;
    } else if (i < gapAt_) {
        // Entries i..gapAt_-1 shift up to end where the gap ended; logical entry i is then just
        // past the new gap, and the increment below swallows it.
        std::move_backward(buf_.begin() + i, buf_.begin() + gapAt_, buf_.begin() + gapAt_ + gapLen_);
        gapAt_ = i;
    } else if (i > gapAt_) {
        // The entries between the gap and logical i shift down into it, so the gap then ends right
        // before logical entry i.
        std::move(buf_.begin() + gapAt_ + gapLen_, buf_.begin() + i + gapLen_, buf_.begin() + gapAt_);
        gapAt_ = i;
    }
    ++gapLen_;
}

void Recordset::RowIndex::assign(std::vector<int>&& rows)
{
    // A fresh list has no gap.
    buf_ = std::move(rows);
    gapLen_ = 0;
    gapAt_ = int(buf_.size());
}

namespace {

const QString kSource = QStringLiteral("ADODB.Recordset");

[[noreturn]] void fail(int32_t number) { raiseError(number, kSource); }

bool isTextType(FieldType t)
{
    switch (t) {
    case FieldType::BSTR:
    case FieldType::Char:
    case FieldType::WChar:
    case FieldType::VarChar:
    case FieldType::LongVarChar:
    case FieldType::VarWChar:
    case FieldType::LongVarWChar:
        return true;
    default:
        return false;
    }
}

QVariant convertFor(FieldType type, const QVariant& v)
{
    // Null and invalid values stay an invalid QVariant for any type, so every field can hold Null.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::SmallInt:
        return QVariant(int(rt::toInt16(v)));
    case FieldType::Integer:
        return QVariant(int(rt::toInt32(v)));
    case FieldType::TinyInt: {
        // Rounded half to even before the range check: 127.5 gives 128 and overflows, 126.5 gives
        // 126.
        const double d = rt::roundHalfEven(rt::toDouble(v));
        if (d < -128 || d > 127)
            raiseError(ErrorNumber::Overflow);
        return QVariant(int(d));
    }
    case FieldType::UnsignedTinyInt:
        return QVariant(int(rt::toByte(v)));
    case FieldType::BigInt: {
        const double d = rt::roundHalfEven(rt::toDouble(v));
        // Written as a negated less-than so that a NaN also raises Overflow.
        if (!(std::fabs(d) < 9.2e18))
            raiseError(ErrorNumber::Overflow);
        return QVariant(qlonglong(d));
    }
    case FieldType::Single:
        // Passing through float gives the stored double single precision.
        return QVariant(double(float(rt::toDouble(v))));
    case FieldType::Double:
    case FieldType::Decimal:
    case FieldType::Numeric:
    case FieldType::Currency:
        return QVariant(rt::toDouble(v));
    case FieldType::Boolean:
        return QVariant(rt::toBool(v));
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // A date alone becomes midnight of that day; a text must parse or TypeMismatch is raised,
        // and any other value is read as a serial date number.
        if (v.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        if (v.typeId() == QMetaType::QString) {
            const QDateTime d = rt::parseDateTime(v.toString());
            if (!d.isValid())
                raiseError(ErrorNumber::TypeMismatch);
            return QVariant(d);
        }
        return QVariant(rt::fromSerialDate(rt::toDouble(v)));
    }
    default:
        if (isTextType(type))
            return QVariant(rt::toText(v));
        // Types not listed keep the value as it came.
        return v;
    }
}

// The second value of a comparison, read once in the forms a comparison may need: a
// criterion's value is compared with every row without being read again for each.
class Operando {
public:
    explicit Operando(const QVariant& v) : v_(v)
    {
        // Null and invalid are both Null; the number form is worked out only for a non-null value.
        nulo_ = !v.isValid() || v.isNull();
        if (!nulo_)
            esNumero_ = comoNumero(v, numero_);
    }
    bool nulo() const { return nulo_; }
    bool esFecha() const { return v_.typeId() == QMetaType::QDateTime; }
    bool esNumero() const { return esNumero_; }
    double numero() const { return numero_; }
    const QDateTime& fecha() const
    {
        // The date and text forms are computed on first use and cached, so a criterion is parsed
        // once for the whole scan.
        if (!fecha_)
            fecha_ = esFecha() ? v_.toDateTime() : rt::parseDateTime(v_.toString());
        return *fecha_;
    }
    const QString& texto() const
    {
        if (!texto_)
            texto_ = rt::toText(v_);
        return *texto_;
    }

    // A value as a number: a numeric text, a Boolean (true is -1) or a number.
    static bool comoNumero(const QVariant& v, double& out)
    {
        if (v.typeId() == QMetaType::QString) {
            // A text counts as a number only when rt::isNumeric accepts it; a text it rejects
            // falls back to the text comparison.
            if (!rt::isNumeric(v.toString()))
                return false;
            out = rt::toDouble(v.toString());
            return true;
        }
        if (v.typeId() == QMetaType::Bool) {
            // True is -1 and false 0, so numerically true sorts before false.
            out = v.toBool() ? -1 : 0;
            return true;
        }
        bool ok = false;
        out = v.toDouble(&ok);
        return ok;
    }

private:
    QVariant v_;
    bool nulo_ = true;
    bool esNumero_ = false;
    double numero_ = 0;
    mutable std::optional<QDateTime> fecha_;
    mutable std::optional<QString> texto_;
};

// Compares a stored value with another value: numerically when both read as numbers, as
// dates when either is a date, otherwise as texts without regard to case.
int compareValues(const QVariant& a, const Operando& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    // Null sorts before any value and equals only Null: Null against 5 gives -1, 5 against Null
    // gives 1.
    if (aNull || b.nulo())
        return aNull == b.nulo() ? 0 : (aNull ? -1 : 1);
    // Dates take precedence over numbers: when either side is a date, the other side is parsed as
    // date text.
    if (a.typeId() == QMetaType::QDateTime || b.esFecha()) {
        const QDateTime da = a.typeId() == QMetaType::QDateTime ? a.toDateTime()
                                                                : rt::parseDateTime(a.toString());
        const QDateTime& db = b.fecha();
        return da < db ? -1 : (db < da ? 1 : 0);
    }
    double x = 0;
    // Numeric only when both sides read as numbers: a stored 10 against the text "9" gives 1,
    // where the text comparison would give -1.
    if (b.esNumero() && Operando::comoNumero(a, x))
        return x < b.numero() ? -1 : (x > b.numero() ? 1 : 0);
    // The fallback ignores case, so "abc" equals "ABC".
    return QString::compare(rt::toText(a), b.texto(), Qt::CaseInsensitive);
}

int compareValues(const QVariant& a, const QVariant& b)
{
    // A fresh Operando on each call; the sort comparator uses this form, reading both values every
    // time.
    return compareValues(a, Operando(b));
}

enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// One "Field op value" condition; its value is read once.
struct Condition {
    int field = -1;
    Op op = Op::Equal;
    Operando value;

    Condition(int f, const QString& opText, const QVariant& v) : field(f), value(v)
    {
        // "=" and any text not listed leave op at Equal; the criteria pattern produces only the
        // six operators.
        if (opText == QLatin1String("<>"))
            op = Op::NotEqual;
        else if (opText == QLatin1String("<"))
            op = Op::Less;
        else if (opText == QLatin1String(">"))
            op = Op::Greater;
        else if (opText == QLatin1String("<="))
            op = Op::LessOrEqual;
        else if (opText == QLatin1String(">="))
            op = Op::GreaterOrEqual;
    }
};

bool meets(const Condition& c, const QVariant& v)
{
    // The row's value is the first operand, so Less means the field is below the criterion value.
    const int r = compareValues(v, c.value);
    switch (c.op) {
    case Op::Equal: return r == 0;
    case Op::NotEqual: return r != 0;
    case Op::Less: return r < 0;
    case Op::Greater: return r > 0;
    case Op::LessOrEqual: return r <= 0;
    case Op::GreaterOrEqual: return r >= 0;
    }
    return false;
}

} // namespace

Recordset::Recordset() : data_(std::make_shared<Data>()) {}

RecordsetPtr Recordset::create() { return RecordsetPtr(new Recordset()); }

void Recordset::appendField(const QString& name, FieldType type, int definedSize, int attributes,
                            int precision, int numericScale)
{
    // Fields can be added only while closed, and the name must not match an existing one, ignoring
    // case and the new name's surrounding spaces (3367).
    if (open_)
        raiseError(3219, kSource, QStringLiteral("La operación no está permitida en este contexto"));
    if (fieldIndex(name) >= 0)
        raiseError(3367, kSource, QStringLiteral("No se puede anexar. Ya existe un objeto con ese nombre en la colección"));
    data_->fields.push_back(FieldDef{name, type, definedSize, attributes, precision, numericScale});
}

void Recordset::open()
{
    if (open_)
        raiseError(3705, kSource, QStringLiteral("No se permite la operación si el objeto está abierto"));
    open_ = true;
    // Opening clears filter and sort and shows every row not deleted, cursor on the first (EOF
    // when there are none).
    filter_.clear();
    sort_.clear();
    rebuildView();
    pos_ = view_.empty() ? 0 : 0;
}

void Recordset::close()
{
    requireOpen();
    open_ = false;
    // A fresh Data keeps the field list but no rows; a clone that shared the old Data keeps it
    // unaffected.
    auto fresh = std::make_shared<Data>();
    fresh->fields = data_->fields;
    data_ = fresh;
    view_.clear();
    pos_ = 0;
    filter_.clear();
    sort_.clear();
}

bool Recordset::isOpen() const { return open_; }

void Recordset::requireOpen() const
{
    if (!open_)
        fail(ErrorNumber::RecordsetClosed);
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (rowIndex() < 0)
        fail(ErrorNumber::RecordsetNoCurrentRecord);
}

int Recordset::rowIndex() const
{
    // -1 at BOF or EOF, or on a row flagged deleted, which a clone sharing the Data can do without
    // this view being rebuilt.
    if (pos_ < 0 || pos_ >= int(view_.size()))
        return -1;
    const int r = view_[pos_];
    if (r < 0 || r >= data_->rowCount() || data_->deleted[size_t(r)])
        return -1;
    return r;
}

int Recordset::fieldCount() const { return int(data_->fields.size()); }

const FieldDef& Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        fail(ErrorNumber::RecordsetItemNotFound);
    return data_->fields[size_t(index)];
}

const FieldDef& Recordset::field(const QString& name) const
{
    return field(fieldIndex(name) < 0 ? -1 : fieldIndex(name));
}

int Recordset::fieldIndex(const QString& name) const
{
    // Only the query is trimmed, so " Name " finds a field stored as "name"; the first match wins.
    const QString n = name.trimmed();
    for (size_t i = 0; i < data_->fields.size(); ++i)
        if (data_->fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool Recordset::hasField(const QString& name) const { return fieldIndex(name) >= 0; }

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const auto& f : data_->fields)
        names << f.name;
    return names;
}

QVariant Recordset::value(const QString& name) const
{
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0)
        fail(ErrorNumber::RecordsetItemNotFound);
    return value(i);
}

QVariant Recordset::value(int index) const
{
    requireOpen();
    // The field is checked before the current row, so a bad index reports ItemNotFound even at
    // EOF.
    if (index < 0 || index >= fieldCount())
        fail(ErrorNumber::RecordsetItemNotFound);
    requireCurrent();
    return data_->cell(rowIndex(), index);
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0)
        fail(ErrorNumber::RecordsetItemNotFound);
    setValue(i, v);
}

void Recordset::setValue(int index, const QVariant& v)
{
    requireOpen();
    if (index < 0 || index >= fieldCount())
        fail(ErrorNumber::RecordsetItemNotFound);
    requireCurrent();
    // Converted to the field type before storing; a conversion that raises leaves the cell
    // unchanged.
    const QVariant converted = convertFor(data_->fields[size_t(index)].type, v);
    data_->cell(rowIndex(), index) = converted;
}

void Recordset::addNew()
{
    requireOpen();
    // The new row of Nulls goes to the end of the view whatever the filter or sort, and the cursor
    // moves onto it; filter and sort place it only at the next rebuild.
    data_->addRow();
    view_.push_back(data_->rowCount() - 1);
    pos_ = int(view_.size()) - 1;
}

// setValue() writes at once, so update() and updateBatch() have nothing to save and only check
// that the recordset is open.
void Recordset::update() { requireOpen(); }

void Recordset::updateBatch() { requireOpen(); }

void Recordset::deleteCurrent()
{
    requireCurrent();
    const int r = rowIndex();
    // The row is only flagged: its cells and its number stay, for any clone whose view still lists
    // it.
    data_->deleted[size_t(r)] = 1;
    view_.erase(pos_);
    // The cursor now stands on the row after the deleted one (EOF when it was the last).
}

void Recordset::moveFirst()
{
    requireOpen();
    // Also on an empty view, where eof() and bof() then both hold.
    pos_ = 0;
}

void Recordset::moveLast()
{
    requireOpen();
    pos_ = view_.empty() ? 0 : int(view_.size()) - 1;
}

void Recordset::moveNext()
{
    requireOpen();
    // Stepping off EOF or BOF raises; stepping onto them does not.
    if (eof())
        fail(ErrorNumber::RecordsetNoCurrentRecord);
    ++pos_;
}

void Recordset::movePrevious()
{
    requireOpen();
    if (bof())
        fail(ErrorNumber::RecordsetNoCurrentRecord);
    --pos_;
}

bool Recordset::eof() const
{
    requireOpen();
    return view_.empty() || pos_ >= int(view_.size());
}

bool Recordset::bof() const
{
    requireOpen();
    return view_.empty() || pos_ < 0;
}

int Recordset::recordCount() const
{
    requireOpen();
    return int(view_.size());
}

int Recordset::absolutePosition() const
{
    requireOpen();
    // An empty view reports EOF_ rather than BOF; positions of rows are 1-based.
    if (view_.empty())
        return RecordPosition::EOF_;
    if (pos_ < 0)
        return RecordPosition::BOF;
    if (pos_ >= int(view_.size()))
        return RecordPosition::EOF_;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    requireOpen();
    // Only 1..recordCount() names a row; BOF and EOF cannot be set this way.
    if (position < 1 || position > int(view_.size()))
        raiseError(ErrorNumber::InvalidProcedureCall, kSource);
    pos_ = position - 1;
}

namespace {

std::vector<Condition> parseCriteria(const QString& criteria, const Recordset& rs)
{
    std::vector<Condition> out;
    // AND splits only with whitespace on both sides and ignores case.
    static const QRegularExpression andSplit(QStringLiteral("\\s+AND\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The field name may be bracketed and may not contain brackets or operator signs; the
    // two-character operators come first in the alternation, so "<=5" is not read as "<" with the
    // value "=5".
    static const QRegularExpression cond(
        QStringLiteral(R"(^\s*\[?([^\[\]=<>]+?)\]?\s*(<>|<=|>=|=|<|>)\s*(.*?)\s*$)"));
    for (const QString& part : criteria.split(andSplit)) {
        const auto m = cond.match(part);
        if (!m.hasMatch())
            raiseError(ErrorNumber::InvalidProcedureCall, kSource,
                       QStringLiteral("Criterio no válido: %1").arg(part));
        const int field = rs.fieldIndex(m.captured(1));
        if (field < 0)
            raiseError(ErrorNumber::RecordsetItemNotFound, kSource);
        QString v = m.captured(3);
        // Quotes or hashes around the value are stripped, so 'Ana' compares as Ana; NULL in any
        // case, quoted or not, becomes Null.
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) ||
                              (v.startsWith(QLatin1Char('#')) && v.endsWith(QLatin1Char('#')))))
            v = v.mid(1, v.size() - 2);
        const bool null = v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
        // Values stay text; compareValues() decides for each row whether to compare them as
        // numbers or dates.
        out.emplace_back(field, m.captured(2), null ? QVariant() : QVariant(v));
    }
    return out;
}

} // namespace

void Recordset::rebuildView()
{
    // view_ is cleared first, so a criterion that raises leaves an empty view; setFilter() and
    // setSort() then rebuild with the old texts.
    view_.clear();
    std::vector<Condition> conds;
    if (!filter_.trimmed().isEmpty())
        conds = parseCriteria(filter_, *this);
    std::vector<int> rows;
    rows.reserve(size_t(data_->rowCount()));
    for (int r = 0; r < data_->rowCount(); ++r) {
        if (data_->deleted[size_t(r)])
            continue;
        bool ok = true;
        // All conditions must hold; the first that fails ends the row's check.
        for (const auto& c : conds)
            if (!meets(c, data_->cell(r, c.field))) {
                ok = false;
                break;
            }
        if (ok)
            rows.push_back(r);
    }
    if (!sort_.trimmed().isEmpty()) {
        struct Key {
            int field;
            bool desc;
        };
        std::vector<Key> keys;
        // Each comma part is a field name with an optional trailing ASC or DESC: "[Last Name]
        // desc, Age" sorts by Last Name descending, then by Age ascending.
        for (const QString& part : sort_.split(QLatin1Char(','))) {
            QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            bool desc = false;
            if (words.size() > 1) {
                const QString dir = words.last();
                if (dir.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
                    desc = true;
                    words.removeLast();
                } else if (dir.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0) {
                    words.removeLast();
                }
            }
            QString name = words.join(QLatin1Char(' '));
            // Brackets are removed anywhere in the name, not only at its ends.
            name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            const int f = fieldIndex(name);
            if (f < 0)
                raiseError(ErrorNumber::RecordsetItemNotFound, kSource);
            keys.push_back({f, desc});
        }
        const Data& d = *data_;
        // A stable sort keeps rows that tie on every key in row-number order.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (const auto& k : keys) {
                const int c = compareValues(d.cell(a, k.field), d.cell(b, k.field));
                if (c != 0)
                    return k.desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    view_.assign(std::move(rows));
    // The cursor returns to the first row after every rebuild.
    pos_ = 0;
}

void Recordset::setFilter(const QString& criteria)
{
    requireOpen();
    const QString old = filter_;
    filter_ = criteria;
    // On failure the old filter is restored and the view rebuilt from it before the error goes on;
    // the cursor ends on the first row either way.
    try {
        rebuildView();
    } catch (...) {
        filter_ = old;
        rebuildView();
        throw;
    }
}

QString Recordset::filter() const { return filter_; }

void Recordset::setSort(const QString& criteria)
{
    requireOpen();
    const QString old = sort_;
    sort_ = criteria;
    try {
        rebuildView();
    } catch (...) {
        sort_ = old;
        rebuildView();
        throw;
    }
}

QString Recordset::sort() const { return sort_; }

bool Recordset::find(const QString& criteria, int skipRecords, bool forward)
{
    requireOpen();
    const auto conds = parseCriteria(criteria, *this);
    // A criterion with AND is refused: find() takes one condition.
    if (conds.size() != 1)
        raiseError(ErrorNumber::InvalidProcedureCall, kSource,
                   QStringLiteral("La búsqueda admite una sola condición"));
    // The search starts at the cursor, BOF taken as the first row and, going backward, EOF as the
    // last; skipRecords is then added forward or subtracted backward, so cursor 2 with skip 1
    // going forward checks from 3.
    int p = pos_;
    if (p < 0)
        p = 0;
    if (p >= int(view_.size()) && !forward)
        p = int(view_.size()) - 1;
    p += forward ? skipRecords : -skipRecords;
    for (; p >= 0 && p < int(view_.size()); p += forward ? 1 : -1) {
        const int r = view_[p];
        if (meets(conds[0], data_->cell(r, conds[0].field))) {
            pos_ = p;
            return true;
        }
    }
    // No match leaves the cursor at EOF going forward or at BOF going backward.
    pos_ = forward ? int(view_.size()) : -1;
    return false;
}

RecordsetPtr Recordset::clone() const
{
    requireOpen();
    RecordsetPtr c(new Recordset());
    // The clone shares the Data: values set and rows flagged deleted through one are seen by the
    // other, but each has its own view, filter, sort and cursor, and a row added through one
    // appears in the other's view only after that view is rebuilt.
    c->data_ = data_;
    c->open_ = true;
    c->rebuildView();
    return c;
}

RecordsetPtr Recordset::copy() const
{
    requireOpen();
    RecordsetPtr c(new Recordset());
    // The copy gets its own Data holding only the rows not deleted, renumbered from 0, with filter
    // and sort carried over and applied again.
    c->data_->fields = data_->fields;
    const int width = fieldCount();
    for (int r = 0; r < data_->rowCount(); ++r) {
        if (data_->deleted[size_t(r)])
            continue;
        c->data_->addRow();
        const int copia = c->data_->rowCount() - 1;
        for (int f = 0; f < width; ++f)
            c->data_->cell(copia, f) = data_->cell(r, f);
    }
    c->open_ = true;
    c->filter_ = filter_;
    c->sort_ = sort_;
    c->rebuildView();
    return c;
}

QVariantList Recordset::column(const QString& name) const
{
    requireOpen();
    const int f = fieldIndex(name);
    if (f < 0)
        fail(ErrorNumber::RecordsetItemNotFound);
    QVariantList out;
    out.reserve(view_.size());
    // Values come in view order, with filter and sort applied.
    for (int i = 0; i < view_.size(); ++i)
        out << data_->cell(view_[i], f);
    return out;
}
