// Instantiations that many units of the model library would otherwise each
// compile again: the variable types' defaults, the frames of the
// sub-models and ports that nearly every model holds.  A header that
// defines such a class names its instantiation once, with
// VR_SHARED_TEMPLATE(the class template's specialisation) or
// VR_SHARED_MODEL(a class on the frame), right after the class.
//
// In the model library's own units (VR_SHARED_INSTANTIATIONS, set by the
// build) that is an explicit instantiation declaration: the units call the
// one copy that models/shared_templates.cpp (VR_INSTANTIATE_SHARED)
// instantiates, and no longer compile it each.  Everywhere else (the base
// library, the test programs) it is nothing and each object keeps its own
// copy as before.
#pragma once

#if defined(VR_INSTANTIATE_SHARED)
#define VR_SHARED_TEMPLATE(...) template class __VA_ARGS__;
#define VR_SHARED_FUNCTION(...) template __VA_ARGS__;
#elif defined(VR_SHARED_INSTANTIATIONS)
#define VR_SHARED_TEMPLATE(...) extern template class __VA_ARGS__;
#define VR_SHARED_FUNCTION(...) extern template __VA_ARGS__;
#else
#define VR_SHARED_TEMPLATE(...)
#define VR_SHARED_FUNCTION(...)
#endif

// A class on the frame is made only by NewObject and Sentinel (its slots,
// arrays and globals call them, boundary/lookup.h): shared too, a unit that
// reaches the class through a slot compiles neither its constructor nor,
// with it, its vtable, destructor and thunks (a quarter of the library's
// code when each unit had them).
#define VR_SHARED_MODEL(D)                                \
  VR_SHARED_TEMPLATE(ZQ_Frame<D, D::FrameBase>)           \
  VR_SHARED_FUNCTION(D* vandor::NewObject<D>())           \
  VR_SHARED_FUNCTION(D& vandor::Sentinel<D>())

// A model of the library's families that other units reach too names it
// with VR_SHARED_MODEL after its class, like the above; the one copy is
// compiled in the model's own unit, beside its exports.
#if defined(VR_SHARED_INSTANTIATIONS) && !defined(VR_INSTANTIATE_SHARED)
#define VR_SHARED_MODEL_HOME(D)                 \
  template class ZQ_Frame<D, D::FrameBase>;     \
  template D* vandor::NewObject<D>();           \
  template D& vandor::Sentinel<D>();
#else
#define VR_SHARED_MODEL_HOME(D)
#endif

// A procedure declaration, made by every procedure statement that calls it
// (vandor::NewProcedure): VR_SHARED_PROCEDURE after its class.  The one
// copy, with the procedure's vtable and what every evaluation of its
// residuals runs, is compiled in boundary/shared_procedures_*.cpp
// (VR_INSTANTIATE_SHARED_PROCEDURES).
#if defined(VR_INSTANTIATE_SHARED_PROCEDURES)
#define VR_SHARED_PROCEDURE(P) template P* vandor::NewProcedure<P>(bool, int, ZQ_COMPONENTLISTNAME*);
#elif defined(VR_SHARED_INSTANTIATIONS)
#define VR_SHARED_PROCEDURE(P) extern template P* vandor::NewProcedure<P>(bool, int, ZQ_COMPONENTLISTNAME*);
#else
#define VR_SHARED_PROCEDURE(P)
#endif
