% synthfocus
