% VESK_SET_TUBE_OUT  (help text follows)
