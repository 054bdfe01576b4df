/*
 * Owns an output's advanced-logic list, created on first use, and maps input numbers 1 to 4 onto
 * the four aiSwitchStat members.
 */
#include "CFGSalidasDig.h"

#include "LogicasAvanzadas.h"
#include "RuntimeError.h"

CFGSalidasDig::~CFGSalidasDig()
{
    if (colLogAvanzada_)
        colLogAvanzada_->ParentSD = nullptr;  // a list still held elsewhere loses its owner
}

std::shared_ptr<LogicasAvanzadas> CFGSalidasDig::ColLogAvanzada()
{
    if (!colLogAvanzada_) {
        // Created on the first call only; later calls return the same shared list.
        colLogAvanzada_ = std::make_shared<LogicasAvanzadas>();
        colLogAvanzada_->ParentSD = this;
    }
    return colLogAvanzada_;
}

int16_t& CFGSalidasDig::aiSwitchStat(int entrada)
{
    switch (entrada) {
    case 1: return aiSwitchStat1;
    case 2: return aiSwitchStat2;
    case 3: return aiSwitchStat3;
    case 4: return aiSwitchStat4;
    // Any other input number raises error 9, so callers must stay within 1 to 4.
    default: raiseError(ErrorNumber::SubscriptOutOfRange);
    }
}

int16_t CFGSalidasDig::aiSwitchStat(int entrada) const
{
    // The const overload reuses the non-const lookup and returns the value.
    return const_cast<CFGSalidasDig*>(this)->aiSwitchStat(entrada);
}
