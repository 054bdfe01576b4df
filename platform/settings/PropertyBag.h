#pragma once
// A bag of named settings values with defaults, whose whole contents travel as one byte
// array (the settings file holds that array). Names are compared exactly as written.
//
// Serialised form (all numbers little-endian):
//   "HVPB", uint16 version (1), uint32 entry count,
//   per entry: uint16 name length, name (UTF-8), uint8 type, value,
//   uint32 CRC-32 of every byte before it.
// Types: 1 integer (int64), 2 number (IEEE double), 3 text (uint32 length + UTF-8),
// 4 flag (one byte 0/1), 0 empty value.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class PropertyBag {
public:
    // The value stored under the name, or `defaultValue` when the name holds none.
    QVariant readValue(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores the value under the name. Every value is stored, also one equal to the
    // default, so the file always says what the program used.
    void writeValue(const QString& name, const QVariant& value,
                    const QVariant& defaultValue = {});
    bool contains(const QString& name) const { return values_.contains(name); }
    void remove(const QString& name) { values_.remove(name); }
    void clear() { values_.clear(); }
    QStringList names() const { return values_.keys(); }

    // The whole contents as one byte array.
    QByteArray contents() const;
    // Replaces every stored value with those of the array. An array that cannot be read
    // (empty, cut short, damaged) leaves the bag empty and returns false.
    bool setContents(const QByteArray& bytes);

    // Decodes an array without touching a bag; false when it cannot be read.
    static bool decode(const QByteArray& bytes, QMap<QString, QVariant>& out);
    // The serialised form around entries given as bytes (the entry count and the entries):
    // the header before them and their CRC after them.
    static QByteArray sealed(const QByteArray& entries);

private:
    QMap<QString, QVariant> values_;
};
