% beamsum
