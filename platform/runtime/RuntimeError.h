#pragma once
// The one error type of the system: number, source, description and the last system
// error code, raised as a C++ exception and logged as a seven-field record.

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace ErrorNumber {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t FileNotFound = 53;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t PathFileAccess = 75;
constexpr int32_t ObjectVariableNotSet = 91;
constexpr int32_t NoData = 1001;                 // "Sin datos en el puerto de comunicación"
constexpr int32_t RecordsetNoCurrentRecord = 3021;
constexpr int32_t RecordsetItemNotFound = 3265;
constexpr int32_t RecordsetClosed = 3704;
constexpr int32_t PortInvalid = 8002;            // the port number does not exist
constexpr int32_t PortInUse = 8005;              // the port is held by another program
constexpr int32_t PortSettingsInvalid = 8010;    // the port refuses the settings
constexpr int32_t PortNotOpen = 8012;
constexpr int32_t PortOpenFailed = 8015;
constexpr int32_t SocketWrongState = 40006;
constexpr int32_t SocketConnectionRefused = 10061;
constexpr int32_t SocketTimedOut = 10060;
constexpr int32_t SocketHostNotFound = 11001;
constexpr int32_t Cancel = 32755;                // the user cancelled a common dialog
constexpr int32_t ObjectErrorBase = int32_t(0x80040000u); // the program's own errors
} // namespace ErrorNumber

class RuntimeError : public std::exception {
public:
    RuntimeError(int32_t number, QString source = {}, QString description = {},
                 int32_t lastSystemError = 0);

    int32_t number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }
    int32_t lastSystemError() const { return lastSystemError_; }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    QString source_;
    QString description_;
    int32_t lastSystemError_;
    std::string what_;
};

// The Spanish description of an error number (the generic "Error definido por la
// aplicación o por el objeto" for numbers the system does not describe itself).
QString standardErrorDescription(int32_t number);

// Raises an error; an empty description takes the standard one of the number.
[[noreturn]] void raiseError(int32_t number, const QString& source = {},
                             const QString& description = {}, int32_t lastSystemError = 0);

// Raises the same error again with number, source and description unchanged.
[[noreturn]] inline void raiseAgain(const RuntimeError& e) { throw e; }
