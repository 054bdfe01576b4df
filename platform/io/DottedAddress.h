#pragma once
// Dotted IPv4 addresses as people write them: four parts, each a decimal number from 0 to
// 255, leading zeros or not ("192.168.001.010" is 192.168.1.10). The usual readers of
// address texts take a part with a leading zero for an octal number and accept fewer
// parts; here a text made of digits and points is read only this way.

#include <QHostAddress>
#include <QString>

namespace dotted {

// Whether the text consists of digits and points only, with at least one point: such a
// text is meant as an address, never as a host name to look up.
bool isNumeric(const QString& text);

// The address that a text of four decimal parts names; a null address when the text is not
// four points-separated parts of digits, each 0 to 255.
QHostAddress parse(const QString& text);

} // namespace dotted
