#pragma once
// The share of one kind of reply among the packets sent, as the statistics window shows it.

#include <QString>
#include <cstdint>

// `cantidad` in `enviados` as a percentage rounded to one decimal (a value exactly halfway
// to the even digit), with the locale's decimal separator, without trailing zeros, followed
// by " %". "0 %" when nothing was sent. Computed exactly, so no count overflows.
QString PorcentajeDe(int32_t cantidad, int32_t enviados);
