// Option types of the base library: string parameters with a fixed list of
// valid texts and a default.  Entries stand in alphabetical order ignoring
// case, each followed by a double quote; values are compared without
// regard to case, so "yes" selects the same as "Yes".  The entries are the
// texts the models test and assign; where the models test only one value,
// the list adds the alternatives that value is chosen against.  Options
// carry no units.
#pragma once
#include "framework/option_type.h"

// The models write the polymer switch of sub-models as "yes".
ZQ_OPTION_TYPE(ZQ_YESNO, "No\"Yes\"", "No")
// Reaction-type switches; "Hide" holds the type's rate constants at 0.
ZQ_OPTION_TYPE(ZQ_YESNOHIDE, "Hide\"No\"Yes\"", "No")
ZQ_OPTION_TYPE(ZQ_ONOFF, "Off\"On\"", "Off")

// --- valid phases ---------------------------------------------------------------
ZQ_OPTION_TYPE(ZQ_VALIDPHASETYPE,
               "Liquid-Only\"Vapor-Liquid\"Vapor-Liquid-Liquid\"Vapor-Only\"", "Vapor-Liquid")
ZQ_OPTION_TYPE(ZQ_VALIDFWPHASETYPE,
               "Liquid-FreeWater\"Liquid-Only\"Vapor-Liquid\"Vapor-Liquid-FreeWater\""
               "Vapor-Liquid-Liquid\"Vapor-Only\"",
               "Vapor-Liquid")
// The column stages' flash phases; "Liquid-Only" serves the electrolyte
// liquid flashes.
ZQ_OPTION_TYPE(ZQ_VALIDFWFLASHPHASETYPE,
               "Liquid-Only\"Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"",
               "Vapor-Liquid")
ZQ_OPTION_TYPE(ZQ_VALIDZORFLASHPHASETYPE, "Vapor-Liquid\"Vapor-Liquid-FreeWater\"", "Vapor-Liquid")
// One phase by its short name: vapour, liquid, first or second liquid.
ZQ_OPTION_TYPE(ZQ_VALIDSHORTPHASETYPE, "L\"L1\"L2\"V\"", "V")
// How a three-phase flash tells its two liquids apart: by density, or by
// the key components it is given.
ZQ_OPTION_TYPE(ZQ_LIQIDMETHODPARAM, "Density\"Key-Components\"", "Density")

// --- heat transfer ----------------------------------------------------------------
ZQ_OPTION_TYPE(ZQ_HEATOPTTYPE,
               "Condensing\"Constant duty\"Constant temperature\"Dynamic\"Evaporating\"LMTD\"",
               "Constant duty")
// Passed as text to the log-mean temperature difference procedure.
ZQ_OPTION_TYPE(ZQ_LMTDFLOWDIRTYPE, "Cocurrent\"Countercurrent\"", "Countercurrent")
ZQ_OPTION_TYPE(ZQ_TEMPDIFFMODELTYPE, "Approximate-LMTD\"LMTD\"Point\"", "Point")
// Cooling of a tubular reactor, mapped by the user kinetics to the codes
// 1, 2, 3, 4 and 8 in the order T-Spec, Adiabatic, Co-Cool, Counter-Cool,
// TCool-Spec; "TCool-Prof" (a coolant temperature profile) maps to none.
// "Counter-cool" is the same value as "Counter-Cool".
ZQ_OPTION_TYPE(ZQ_COOLTYPEOPT,
               "Adiabatic\"Co-Cool\"Counter-Cool\"T-Spec\"TCool-Prof\"TCool-Spec\"", "T-Spec")
ZQ_OPTION_TYPE(ZQ_PIPHTOPTION,
               "Adiabatic\"Constant temperature\"Linear temperature profile\"Thermal\"",
               "Adiabatic")

// --- stages and vessels -------------------------------------------------------------
ZQ_OPTION_TYPE(ZQ_EFFICTYPE, "Murphree\"Vaporization\"", "Vaporization")
ZQ_OPTION_TYPE(ZQ_THERMALEFFICTYPE, "Liquid\"None\"Vapor\"Vapor-Liquid\"", "None")
// Vessel orientation and head shape, passed as text to the level and
// volume procedures.  Most vessels keep the elliptical head; stages and
// reboilers assign "Flat" themselves.
ZQ_OPTION_TYPE(ZQ_VESSTYPE, "Horizontal\"Vertical\"", "Vertical")
ZQ_OPTION_TYPE(ZQ_HEADTYPE, "Elliptical\"Flat\"Hemispherical\"", "Elliptical")
ZQ_OPTION_TYPE(ZQ_TRAYFLOODINGCALCMETHOD, "Fair\"Kister-Haas\"", "Fair")
ZQ_OPTION_TYPE(ZQ_PACKFLOODINGCALCMETHOD, "Eckert\"Kister-Gill\"", "Eckert")
// A side stripper without a reboiler has only stripping stages.
ZQ_OPTION_TYPE(ZQ_REBOILERTYPEVAL, "Kettle\"None\"Thermosyphon\"", "None")

// --- reactions ----------------------------------------------------------------------
ZQ_OPTION_TYPE(ZQ_CBASEVAL,
               "Mass concentration\"Mass fraction\"Molality\"Molarity\"Mole fraction\""
               "Partial pressure\"",
               "Molarity")
ZQ_OPTION_TYPE(ZQ_RPHASEVAL, "L\"L1\"L2\"V\"", "L")
// "Zeigler Natta" is spelled as the models test it.
ZQ_OPTION_TYPE(ZQ_POLKINETICSTYPE, "Free-Radical\"Zeigler Natta\"", "Free-Radical")
ZQ_OPTION_TYPE(ZQ_POLKINETICSMETHOD, "Equation\"Procedure\"", "Procedure")

// --- pressure profiles and pipes -------------------------------------------------------
// Coolant pressure profile: a uniform gradient from the pressure drop, or
// the user's.  Not to be confused with ZQ_PRESOPTTYPE of the exchangers.
ZQ_OPTION_TYPE(ZQ_PRESOPTION, "Pressure-Drop\"User\"", "Pressure-Drop")
// Exchanger-side pressure drop.  Not to be confused with ZQ_PRESOPTION.
ZQ_OPTION_TYPE(ZQ_PRESOPTTYPE, "Calculated\"Fixed\"", "Fixed")
// Two-phase holdup and friction correlations, passed as text to the pipe
// procedures; the homogeneous (no-slip) model needs no correlation data.
ZQ_OPTION_TYPE(ZQ_HOLDUPTYPE, "Beggs-Brill\"Homogeneous\"Lockhart-Martinelli\"Slack\"",
               "Homogeneous")
ZQ_OPTION_TYPE(ZQ_FRICTIONTYPE, "Beggs-Brill\"Dukler\"Homogeneous\"Lockhart-Martinelli\"",
               "Homogeneous")
