# Read by ctest after the discovered tests. With several tests at a time ctest
# starts the costliest first; in a fresh build folder it has no times of its
# own, and would start the longest tests last. These are rough seconds under
# the sanitizers, where the order matters most. The tests that take the
# display, one at a time, are the longest chain: they cost more than any
# (where they are discovered), so that chain starts at once. A name not
# built here is passed over.
set(_orvana_test_costs
    "PlateKernel.MatchesTheScalarReferenceOnEveryInstructionSet" 30
    "FactoryLevels.HeldChordsLieWithinSixDecibelsOnOneChannelAndAsMpe" 30
    "ProcessorPitch.EveryModeAtBothFamiliesAndOddBlockSizes" 28
    "PlateTail.TwentySecondsAtTheLongestDecayMatchTheReferenceKernel" 24
    "PlateSleep.SteadyQuietInputNeverResetsASoundingPlate" 18
    "PlateKernel.PlateMatchesThePlainPerSamplePlate" 16
    "EachRate/Soak.AMinuteWithEverythingMoving/96000" 12
    "EachRate/Soak.AMinuteWithEverythingMoving/88200" 11
    "EachRate/Soak.AMinuteWithEverythingMoving/48000" 10
    "EachRate/Soak.AMinuteWithEverythingMoving/44100" 9
    "FactoryPresets.HeldChordsSoundWithinSixDecibelsOfEachOther" 11
    "ModulationTargets.EachTargetMovesItsOwnStageAndNoOther" 9
    "PresetFuzz.MutatedFilesNeverCrashAndLoadWholeOrNotAtAll" 9
    "FactoryPresets.EachRendersFiniteAudibleUnclippedAudio" 8
    "ProcessorTuning.EachInstanceRegistersExactlyOneClient" 8
    "PlateKernel.GroupsSleepWhileQuietAndWakeOnInput" 6
    "BusStages.PlateDepthScalesItsPlateFromOneTwentiethToElevenTwentieths" 6
    "BlockProcessing.SettingsFromElsewhereNeverLeaveTheTables" 5
    "PlateFourPlates.TogetherEqualsEachPlateAlone" 5
    "GoldenOutput.EveryCaseMatchesTheStoredFigures" 5)
while(_orvana_test_costs)
    list(POP_FRONT _orvana_test_costs _name _cost)
    set_tests_properties("${_name}" PROPERTIES COST ${_cost})
endwhile()
