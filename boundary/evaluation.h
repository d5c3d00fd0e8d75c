// What runs on every evaluation of the equations (the recorded equations,
// the procedure calls), as against what runs once a build (the walks that
// set them up, construction, assignments).  Where the build compiles a
// unit at a low level to save time (VR_OPTIMIZE_EVALUATION, which
// CMakeLists.txt sets for the model code of optimised builds), evaluation
// code keeps full optimisation, with everything it calls inlined into it:
//  - VR_EVALUATION marks such a function (a recorded equation, its
//    expression's nodes inlined; a procedure call's residuals);
//  - VR_EVALUATION_APART one that is called from several of them and
//    stays a function of its own (a procedure's routine call, with its
//    packing, made for the residuals, the Jacobian and each of its finite
//    differences).
#pragma once

#if defined(VR_OPTIMIZE_EVALUATION)
#define VR_EVALUATION [[gnu::flatten, gnu::optimize("O2")]]
#define VR_EVALUATION_APART [[gnu::flatten, gnu::optimize("O2"), gnu::noinline]]
#else
#define VR_EVALUATION
#define VR_EVALUATION_APART
#endif
