% VESK_LOSS  (help text follows)
