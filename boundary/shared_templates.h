// Instantiations that many units of the model library would otherwise each
// compile again: the variable types' defaults, the frames of the
// sub-models and ports that nearly every model holds.  A header that
// defines such a class names its instantiation once, with
// VR_SHARED_TEMPLATE(the class template's specialisation) or
// VR_SHARED_MODEL(a class on the frame), right after the class.
//
// In the model library's own units (VR_SHARED_INSTANTIATIONS, set by the
// build) that is an explicit instantiation declaration: the units call the
// one copy that framework/shared_templates.cpp (VR_INSTANTIATE_SHARED)
// instantiates, and no longer compile it each.  Everywhere else (the base
// library, the test programs) it is nothing and each object keeps its own
// copy as before.
#pragma once

#if defined(VR_INSTANTIATE_SHARED)
#define VR_SHARED_TEMPLATE(...) template class __VA_ARGS__;
#elif defined(VR_SHARED_INSTANTIATIONS)
#define VR_SHARED_TEMPLATE(...) extern template class __VA_ARGS__;
#else
#define VR_SHARED_TEMPLATE(...)
#endif

#define VR_SHARED_MODEL(D) VR_SHARED_TEMPLATE(ZQ_Frame<D, D::FrameBase>)
