% beamsum_set
