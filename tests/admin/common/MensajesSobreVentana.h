#pragma once
// For the window tests of both wings: the scripted message boxes, each with the window it
// was shown over (none: centred on the screen).

#include "MessageService.h"

#include <QWidget>
#include <vector>

namespace pruebas_comunes {

class MensajesSobreVentana : public ScriptedMessageService {
public:
    using ScriptedMessageService::show;
    MessageAnswer show(const MessageRequest& pedido) override
    {
        ventanas.push_back(pedido.parent ? pedido.parent->window() : nullptr);
        return ScriptedMessageService::show(pedido);
    }
    void clear()
    {
        ScriptedMessageService::clear();
        ventanas.clear();
    }
    std::vector<QWidget*> ventanas;
};

} // namespace pruebas_comunes
