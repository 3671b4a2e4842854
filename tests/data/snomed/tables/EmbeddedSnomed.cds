SNOMED_CODE	SNOMED_TXT	ALT_TEXT	TLC
302914006	Barrett's esophagus	Barrett's oesophagus	404684003
400192002	Decubitus ulcer	bed sores	404684003
118855008	Procedure on bladder	bladder surgery	71388002
9200001	Carcinoma of stomach	gastric carcinoma	404684003
9200002	Malignant tumour of lung	lung CARCINOMA	404684003
9200003	Basal cell carcinoma of skin	rodent ulcer	404684003
9200004	Excision of carcinoma	cancer removal	71388002
9200005	Appendicectomy	removal of appendix	71388002
9200006	Asthma	wheezy chest	404684003
