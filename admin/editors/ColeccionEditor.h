#pragma once
// The keyed collection an editor shows and writes (its ColeccionCFG): created empty at the
// first read and the same object at every later read; replaced when written. A fill
// operation given a collection makes it the editor's (TomarColeccion).

#include <memory>

template <class Coleccion>
class ColeccionEditor {
public:
    std::shared_ptr<Coleccion> cParam;

    std::shared_ptr<Coleccion> ColeccionCFG()
    {
        if (!cParam)
            cParam = std::make_shared<Coleccion>();
        return cParam;
    }
    void setColeccionCFG(std::shared_ptr<Coleccion> coleccion) { cParam = std::move(coleccion); }

protected:
    void TomarColeccion(std::shared_ptr<Coleccion> ocV)
    {
        if (ocV)
            cParam = std::move(ocV);
    }
};
