#pragma once
// IP-address entry: four boxes of up to three digits separated by points. The address
// written in is read back unchanged (also a text that is not an address: it is kept as
// written until the user edits a box). isValid() says whether the boxes hold an IPv4
// address: four numbers of one to three digits, each 0 to 255. Inactive, the boxes take no
// input.
//
// Typing a point or a third digit moves to the next box; a point typed right after a third
// digit moved on stays in the box it moved to, so that the box holds exactly what was
// typed ("127.1.2.3" over any address is 127.1.2.3), however the keyboard types the point
// (with Shift, AltGr or from the keypad). Keys that type nothing by themselves (Shift, AltGr,
// Ctrl, Alt, Meta, the lock keys) change nothing. Backspace in an empty box goes back to the
// previous one.

#include <QString>
#include <QWidget>
#include <array>

class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    QString address() const;
    void setAddress(const QString& text);
    bool isActive() const { return active_; }
    void setActive(bool active);
    bool isValid() const;

    // The four boxes (object names "<name>_0" to "<name>_3" once the widget is named).
    QLineEdit* octet(int index) const { return octets_[size_t(index)]; }

    // Whether a text is an IPv4 address in the sense of isValid().
    static bool isValidAddress(const QString& text);

signals:
    void addressChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameOctets();
    std::array<QLineEdit*, 4> octets_{};
    QString raw_;        // the text written in, while no box has been edited
    bool useRaw_ = false;
    bool active_ = true;
    int movidoA_ = -1;   // the box the third digit moved on to, until its next key
};
