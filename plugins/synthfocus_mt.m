% synthfocus_mt
