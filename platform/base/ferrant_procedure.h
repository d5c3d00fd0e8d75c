// What the base library's procedure declarations share: the library name
// "Ferrant" and, for those built with their caller's component list, the
// list the host opens around each call.
#pragma once
#include "procedures/procedure_template.h"

template <class Decl, int NIn, int NOut, int NDim, int Compat>
class ZQ_FerrantProcedure
    : public ZQ_ProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F, Compat> {
 public:
  ZQ_FerrantProcedure(bool setup, int mode) { this->SetMode(setup, mode); }
  const char* DLLName() const override { return "Ferrant"; }
};

template <class Decl, int NIn, int NOut, int NDim, int Compat>
class ZQ_FerrantListProcedure
    : public ZQ_ListProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F, Compat> {
 public:
  using ZQ_ListProcedureTemplate<Decl, NIn, NOut, NDim, ZQ_ProcedureType_F,
                                 Compat>::ZQ_ListProcedureTemplate;
  const char* DLLName() const override { return "Ferrant"; }
};
