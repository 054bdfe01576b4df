/*
 * Builds the system's error object and maps error numbers to their standard Spanish texts. The
 * constructor fills an empty description from standardErrorDescription and composes the what()
 * text once. raiseError simply throws such an object, so every error raised through it carries a
 * description.
 */
#include "RuntimeError.h"

#include <map>

RuntimeError::RuntimeError(int32_t number, QString source, QString description,
                           int32_t lastSystemError)
    : number_(number), source_(std::move(source)), description_(std::move(description)),
      lastSystemError_(lastSystemError)
{
    // Filling the description here, not in raiseError, means an object built directly also gets
    // the standard text.
    if (description_.isEmpty())
        description_ = standardErrorDescription(number_);
    // The text is kept in a member, so the pointer what() returns stays valid as long as the
    // object does. The two-string arg fills %2 and %3 in one pass, so a "%3" inside the source is
    // not replaced by the description. Example: number 6 with source "Pesos" gives "6 (Pesos):
    // Desbordamiento".
    what_ = QStringLiteral("%1 (%2): %3").arg(number_).arg(source_, description_).toStdString();
}

QString standardErrorDescription(int32_t number)
{
    // Built once on first use and then only read. Numbers missing from it, including those built
    // on ObjectErrorBase, get the generic text.
    static const std::map<int32_t, const char*> table = {
        {ErrorNumber::InvalidProcedureCall, "Llamada a procedimiento o argumento no válido"},
        {ErrorNumber::Overflow, "Desbordamiento"},
        {ErrorNumber::SubscriptOutOfRange, "Subíndice fuera del intervalo"},
        {ErrorNumber::DivisionByZero, "División por cero"},
        {ErrorNumber::TypeMismatch, "No coinciden los tipos"},
        {ErrorNumber::FileNotFound, "No se ha encontrado el archivo"},
        {ErrorNumber::PermissionDenied, "Permiso denegado"},
        {ErrorNumber::PathFileAccess, "Error de acceso a la ruta o el archivo"},
        {ErrorNumber::ObjectVariableNotSet, "Variable de objeto o bloque With no establecido"},
        {ErrorNumber::NoData, "Sin datos en el puerto de comunicación"},
        {ErrorNumber::RecordsetNoCurrentRecord,
         "BOF o EOF es True, o el actual registro se eliminó; la operación solicitada "
         "requiere un registro actual"},
        {ErrorNumber::RecordsetItemNotFound,
         "No se encontró el elemento en la colección que corresponde al nombre o número "
         "solicitado"},
        {ErrorNumber::RecordsetClosed, "No se permite la operación si el objeto está cerrado"},
        {ErrorNumber::PortInvalid, "Número de puerto no válido"},
        {ErrorNumber::PortInUse, "El puerto ya está abierto"},
        {ErrorNumber::PortSettingsInvalid, "El hardware no admite el valor especificado"},
        {ErrorNumber::PortNotOpen, "El puerto no está abierto"},
        {ErrorNumber::PortOpenFailed, "No se pudo abrir el puerto"},
        {ErrorNumber::SocketWrongState,
         "Estado erróneo del protocolo o de la conexión para la transacción o solicitud"},
        {ErrorNumber::SocketConnectionRefused, "La conexión fue rechazada"},
        {ErrorNumber::SocketTimedOut, "Se agotó el tiempo de espera de la conexión"},
        {ErrorNumber::SocketHostNotFound, "No se encontró el equipo remoto"},
        {ErrorNumber::Cancel, "Se seleccionó Cancelar"},
    };
    auto it = table.find(number);
    if (it != table.end())
        return QString::fromUtf8(it->second);
    return QStringLiteral("Error definido por la aplicación o por el objeto");
}

void raiseError(int32_t number, const QString& source, const QString& description,
                int32_t lastSystemError)
{
    // The error is thrown by value. Callers catch it as RuntimeError or as std::exception.
    throw RuntimeError(number, source, description, lastSystemError);
}
